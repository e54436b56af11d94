#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// Asks the ad SDK's consent manager whether an age gate is due; lives for the whole run.
class age_input_controller final : public entity {
 public:
  const char* type_name() const override { return "age_input_controller"; }
  void on_create() override;
};

}  // namespace px
