#pragma once
// The clear button: takes the last colour off again.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "game/core/mtObj.hpp"

namespace px {

class paint_btn_clear final : public mtObj {
 public:
  const char* type_name() const override { return "paint_btn_clear"; }
  enum command_id { cmd_activate = 1 };
  void on_draw() override {}
  void on_command(int n) override {
    if (n == cmd_activate) active = 1;
  }

  int active = 0;
};

}  // namespace px
