#pragma once
// The parents' button of the resting screen: the gate, then another stretch of play.
#include "game/ui/btn.hpp"

namespace px {

class btnRestParents final : public btn {
 public:
  static constexpr int cmd_gate_passed = 14;
  const char* type_name() const override { return "btnRestParents"; }
  void on_create() override;
  void on_action() override;
  void on_command(int n) override;
};

}  // namespace px
