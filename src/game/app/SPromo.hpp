#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// Starts the cross-promotion extension and notes when it says it is ready; shows nothing.
class SPromo final : public entity {
 public:
  const char* type_name() const override { return "SPromo"; }
  void on_create() override;
  void on_async(const nlohmann::json& message) override;
  void describe(nlohmann::json& out) const override { out["ready"] = ready; }

  int ready = 0;
};

}  // namespace px
