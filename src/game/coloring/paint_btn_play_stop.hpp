#pragma once
// The play/stop button of the picture's animation: it fades in once the picture is complete;
// during a story's playback it pauses and resumes instead. Its action is the scene's
// (paint_scene::set_buttons), which also sets its look.
#include "game/ui/btn.hpp"

namespace px {

class paint_btn_play_stop final : public btn {
 public:
  enum class look { play, stop, pause };
  enum command_id { cmd_show_play = 1, cmd_show_stop = 2 };

  const char* type_name() const override { return "paint_btn_play_stop"; }
  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;

  void show(look l);

  int active = 0;
  look state = look::play;

 private:
  int play_ = no_sprite, stop_ = no_sprite, pause_ = no_sprite;
};

}  // namespace px
