#pragma once
// The back button of the colouring, story and pixters screens; also the device back key.
#include "game/ui/btn.hpp"

namespace px {

class btnBack final : public btn {
 public:
  const char* type_name() const override { return "btnBack"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void on_action() override;
};

// The screen the back rules lead to from `screen` (none while nothing applies).
int back_target(int screen, int room_pre);

}  // namespace px
