#pragma once
// The play/stop button of the picture's animation.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "game/core/mtObj.hpp"

namespace px {

class paint_btn_play_stop final : public mtObj {
 public:
  const char* type_name() const override { return "paint_btn_play_stop"; }
  void on_draw() override {}
};

}  // namespace px
