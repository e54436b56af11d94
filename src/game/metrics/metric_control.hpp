#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// Session metrics (run and play time per screen); lives for the whole run.
class metric_control final : public entity {
 public:
  const char* type_name() const override { return "metric_control"; }
  void on_create() override;
};

}  // namespace px
