#pragma once
// The menu's parents' button: the parental gate first, then the parents' area.
#include "game/ui/btn.hpp"

namespace px {

class btnParental final : public btn {
 public:
  static constexpr int cmd_gate_passed = 14;
  const char* type_name() const override { return "btnParental"; }
  void on_create() override;
  void on_action() override;
  void on_command(int n) override;
};

}  // namespace px
