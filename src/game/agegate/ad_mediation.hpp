#pragma once
// The ad entity: starts the ad SDK with the platform's app key once per run.
#include "runtime/entity/entity.hpp"

namespace px {

class ad_mediation final : public entity {
 public:
  const char* type_name() const override { return "ad_mediation"; }
  void on_create() override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  int started = 0;
};

}  // namespace px
