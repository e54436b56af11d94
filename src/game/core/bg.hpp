#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

// The background behind every screen, and the screen music.
class bg final : public entity {
 public:
  const char* type_name() const override { return "bg"; }
  void on_create() override;
};

}  // namespace px
