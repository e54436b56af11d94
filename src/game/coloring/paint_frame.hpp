#pragma once
// The picture frame: passes taps inside the picture window to the scene.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_frame final : public entity {
 public:
  const char* type_name() const override { return "paint_frame"; }
  void on_draw() override {}
};

}  // namespace px
