#pragma once
// A page switch of the palette panel: a common button at half scale whose action (the frame's
// cmd_to_page_0 or cmd_to_page_1) slides the panel to the other page. Greyed, it does not react.
#include "game/ui/btn.hpp"

namespace px {

class paint_btn_switch final : public btn {
 public:
  const char* type_name() const override { return "paint_btn_switch"; }
  void on_create() override;
  void on_mt_press() override;
  void on_draw() override;
  // The fixed box (-50, 5) to (110, 120) in the sprite's pixels, whatever the picture.
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  // -1 previous page, 1 next page; the screen's builder sets it and the picture.
  void set_dir(int d);

  int dir = 1;
  int desatur = 0;  // 1 = greyed and inert
};

}  // namespace px
