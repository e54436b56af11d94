#pragma once
// The play button of a complete story: plays it from its first page to its last.
#include "game/ui/btn.hpp"

namespace px {

class scenarios_play_btn final : public btn {
 public:
  const char* type_name() const override { return "scenarios_play_btn"; }
  void on_create() override;
  void on_action() override;
};

}  // namespace px
