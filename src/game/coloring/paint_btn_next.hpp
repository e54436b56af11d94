#pragma once
// The next button: leads on to the next unfinished picture.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_btn_next final : public entity {
 public:
  const char* type_name() const override { return "paint_btn_next"; }
  void on_draw() override {}

  int show = 0;
  int go_c = 0;  // countdown in frames; 0 = not counting
};

}  // namespace px
