#pragma once
// The dimming sheet that makes a panel modal: covers the visible area at 60 % black, takes
// every tap below its owner and runs its action (the owner's command) on one.
#include "game/core/mtObj.hpp"

namespace px {

class screen_locker final : public mtObj {
 public:
  const char* type_name() const override { return "screen_locker"; }
  void on_create() override;
  void on_end_step() override;
  bool mt_hit(double px, double py) const override;
  void on_mt_press() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;
};

}  // namespace px
