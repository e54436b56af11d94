#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// Opens the game: fills the shared state and routes to the first real screen.
class start final : public entity {
 public:
  const char* type_name() const override { return "start"; }
  void describe(nlohmann::json& out) const override { out["assets_init"] = assets_init; }

  int assets_init = 0;
};

}  // namespace px
