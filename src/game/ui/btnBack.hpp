#pragma once
// The back button of a screen.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "game/core/mtObj.hpp"

namespace px {

class btnBack final : public mtObj {
 public:
  const char* type_name() const override { return "btnBack"; }
  void on_draw() override {}
};

}  // namespace px
