#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// The persistent app controller: text sprites, greetings, the ad-mediation entity.
class app_control final : public entity {
 public:
  const char* type_name() const override { return "app_control"; }
  void on_create() override;
};

}  // namespace px
