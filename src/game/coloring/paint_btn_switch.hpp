#pragma once
// A page switch of the palette panel.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "game/core/mtObj.hpp"

namespace px {

class paint_btn_switch final : public mtObj {
 public:
  const char* type_name() const override { return "paint_btn_switch"; }
  void on_draw() override {}
};

}  // namespace px
