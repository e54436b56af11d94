#pragma once
// The resting screen: when the day's play time is used up the game rests under a night sky.
// The narrator says goodbye; only the parents' button, through the parental gate, leads on.
#include "runtime/entity/entity.hpp"

namespace px {

class world;

class rest_control final : public entity {
 public:
  const char* type_name() const override { return "rest_control"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  // The back key does nothing here: the child stays resting.
  bool on_back_key() override { return true; }
  void describe(nlohmann::json& out) const override;

  int night = -1;     // the night picture
  double twinkle = 0; // phase of the stars' and the moon's slow glow
};

void create_rest_screen(world& w);

}  // namespace px
