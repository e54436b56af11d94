#pragma once
// The back button of a screen.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "runtime/entity/entity.hpp"

namespace px {

class btnBack final : public entity {
 public:
  const char* type_name() const override { return "btnBack"; }
  void on_draw() override {}
};

}  // namespace px
