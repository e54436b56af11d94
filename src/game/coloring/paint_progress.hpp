#pragma once
// The progress bar of the picture.
// Placed by its screen; its behaviour comes with the widgets around the picture.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_progress final : public entity {
 public:
  const char* type_name() const override { return "paint_progress"; }
  void on_draw() override {}
};

}  // namespace px
