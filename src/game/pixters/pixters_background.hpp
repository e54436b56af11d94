#pragma once
// While the introduction opens full screen: white behind the picture instead of the background.
#include "runtime/entity/entity.hpp"

namespace px {

class pixters_background final : public entity {
 public:
  const char* type_name() const override { return "pixters_background"; }
  void on_draw() override;
};

}  // namespace px
