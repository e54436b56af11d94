#pragma once
// The common button: a tap plays a click, squeezes the button to 95 % and back over nine
// frames while every other button is blocked, and only then runs the action (command 15).
#include "game/core/mtObj.hpp"

namespace px {

class btn : public mtObj {
 public:
  static constexpr int cmd_action = 15;

  const char* type_name() const override { return "btn"; }
  void on_create() override;
  void on_mt_press() override;
  void on_step() override;
  void on_screen_start() override;
  void on_view_change(double dx, double dy) override;
  void on_draw() override;
  void on_destroy() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;

  // Draws the button as usual, or in grey (an inactive button) through shd_desaturateL.
  void draw_button(bool greyed);

  // The action; by default the call-back set on the control.
  virtual void on_action() { act(); }

  double btn_pos = 0;
  double btn_delta_pos = 0.1;
  int btn_frozen = 0;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;
  double btn_end_x_scale = 0, btn_end_y_scale = 0;
  int btn_sfx = 1;  // 1 snd_click, 2 snd_click_alt, 0 none
  int btn_auto_align = 1;
  int btn_align_type = 0;
  int spr = -1;  // a label some buttons draw on top

 protected:
  // The back-key handlers: nothing during a transition, else the action at once (no squeeze,
  // no click).
  bool back_key_action();
};

// Places an entity relative to the visible area when a screen begins. Type 0: a button near
// the reference top-left corner (within 150 units) keeps its offset from the visible area's
// top-left corner on every display; others keep their place with the screen's layout.
void align_ui(entity& e, int type);

// True while a screen change is under way (a swap_room exists).
bool transition_in_progress(const world& w);

}  // namespace px
