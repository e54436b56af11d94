#pragma once
#include <cstdint>
#include <string>

#include "runtime/entity/entity.hpp"

namespace px {

// The background behind every screen, and the screen music. Stands at the centre of the
// reference area and draws its picture there, unscaled, centred.
class bg final : public entity {
 public:
  const char* type_name() const override { return "bg"; }
  void on_create() override;
  void on_screen_start() override;
  void on_screen_end() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  std::int64_t msc = -1;  // handle of the playing screen music, -1 when none
  int spr = -1;           // the current background picture
  std::string spr_name;   // its cache name

  // The switches changed: music off stops the track, music on starts msc_menu if none plays.
  void music_switched();

 private:
  void screen_music_start();
  void screen_music_end();
};

// The background picture of a screen: its file and cache name.
struct background_choice {
  const char* file;
  const char* name;
};
background_choice background_for(int screen);

}  // namespace px
