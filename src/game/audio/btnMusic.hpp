#pragma once
// The music and sound switches of the parents' area, coupled: music on turns sound on, sound
// off turns music off, sound on brings back the last music choice.
#include <string_view>

#include "game/ui/btn.hpp"

namespace px {

class btnMusic final : public btn {
 public:
  const char* type_name() const override { return "btnMusic"; }
  void on_create() override;
  void on_action() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  int save = 1;  // the player's last music choice
};

// Shared by both switches: the label beside the icon, green when on.
void draw_switch_label(entity& e, std::string_view key, bool on);
// Both switches show the state, the music follows it and the choice is saved.
void after_sound_switch(world& w);

}  // namespace px
