#pragma once
// The next button: leads on to the next unfinished picture.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "game/core/mtObj.hpp"

namespace px {

class paint_btn_next final : public mtObj {
 public:
  const char* type_name() const override { return "paint_btn_next"; }
  // Back to hidden: no countdown, not touchable.
  enum command_id { cmd_reset = 1 };
  void on_draw() override {}
  void on_command(int n) override {
    if (n != cmd_reset) return;
    go_c = 0;
    show = 0;
  }

  int show = 0;
  int go_c = 0;  // countdown in frames; 0 = not counting
};

}  // namespace px
