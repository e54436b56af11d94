#pragma once
// The back button of the parents' area: always back to the menu.
#include "game/ui/btn.hpp"

namespace px {

class btnBackParental final : public btn {
 public:
  const char* type_name() const override { return "btnBackParental"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void on_action() override;
};

}  // namespace px
