#pragma once
// The pointing hand of the hints: tilted, it pulses, and in mode 1 glides to a target and
// pulses there before it goes.
#include "runtime/entity/entity.hpp"

namespace px {

class help_hand final : public entity {
 public:
  const char* type_name() const override { return "help_hand"; }
  void on_create() override;
  void on_step() override;
  void describe(nlohmann::json& out) const override;

  // Mode 1: after the first pulse, glide to (tx, ty).
  void glide_to(double tx, double ty);

  int mode = 0;
  double next_x = 0, next_y = 0;
  int in_pos = 0;
  double help_cnt = 0;
  double m_speed = 0;  // share of the way per frame

 private:
  double from_x_ = 0, from_y_ = 0, along_ = 0;
  bool gliding_ = false;
};

// Every pointing hand goes (a region took a colour).
void destroy_help_hands(class world& w);

}  // namespace px
