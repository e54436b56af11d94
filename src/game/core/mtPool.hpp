#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// The touch-input pool: delivers presses and releases to the topmost receiver.
class mtPool final : public entity {
 public:
  const char* type_name() const override { return "mtPool"; }
  void on_create() override;
};

}  // namespace px
