#pragma once
// The large picture of the selected entry over the strip. A new selection wipes in over the
// old one; a tap squeezes the brush for nine frames and then opens the entry.
#include "game/core/mtObj.hpp"

namespace px {

class menu_preview final : public mtObj {
 public:
  const char* type_name() const override { return "menu_preview"; }
  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  // The frame for a story or a scene (menu only).
  void set_frame(bool story);
  // A new picture wiping in from the right (+1) or the left (-1).
  void show(int sprite, int direction);
  // A tap forwarded by the strip (the centred thumbnail), as if on the preview itself.
  void forward_tap(double px, double py);

  bool story_screen = false;  // opens a page on the story screen instead of an entry
  double pr_scl = 0.855;
  int spr_prev = -1;
  int spr_2 = -1;
  int show_from = 0;
  double show_count = 0;
  double px = 0, py = 0, sw = 0, sh = 0;
  double br_scale = 1;
  double br_pres_count = -1;
  int pres_start = 0;
  double press_x = 0, press_y = 0;
  int brush = -1;

 private:
  void tap_released();
  void open();
};

// True while any button is in the middle of its press.
bool any_button_frozen(const world& w);

}  // namespace px
