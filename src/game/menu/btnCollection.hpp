#pragma once
// The menu's way to the pixters collection.
#include "game/ui/btn.hpp"

namespace px {

class btnCollection final : public btn {
 public:
  const char* type_name() const override { return "btnCollection"; }
  void on_create() override;
  void on_action() override;
};

}  // namespace px
