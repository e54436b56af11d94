#pragma once
// The clear button: takes the last colour off again.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_btn_clear final : public entity {
 public:
  const char* type_name() const override { return "paint_btn_clear"; }
  void on_draw() override {}

  int active = 0;
};

}  // namespace px
