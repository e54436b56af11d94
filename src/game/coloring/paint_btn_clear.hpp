#pragma once
// The clear button: a short tap takes the last colour off; holding takes colour after colour
// off, every fourth frame from the sixteenth, until the picture is empty or the finger lifts.
// Each colour off is its action, the scene's (paint_scene::set_buttons), which deactivates the
// button when nothing is left.
#include "game/ui/btn.hpp"

namespace px {

class paint_btn_clear final : public btn {
 public:
  enum command_id { cmd_activate = 1, cmd_deactivate = 2 };
  static constexpr int hold_start = 15;

  const char* type_name() const override { return "paint_btn_clear"; }
  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_draw() override;
  void on_action() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;

  int active = 0;
  int press = 0;
  int count_clear = 0;

 private:
  void end_hold();
};

}  // namespace px
