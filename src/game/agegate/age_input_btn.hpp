#pragma once
// The year list's Cancel and OK: they act on the press itself, once the list has stood for 5
// frames.
#include "game/core/mtObj.hpp"

namespace px {

class age_input_btn final : public mtObj {
 public:
  static constexpr int settle_frames = 5;

  const char* type_name() const override { return "age_input_btn"; }
  void on_step() override { ++age_frames; }
  void on_draw() override;
  void on_destroy() override;
  void on_mt_press() override;
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  int age_frames = 0;
  int label = no_sprite;  // owned
  int align = 0;          // 0: label starts at label_x; 1: label ends at label_x
  double label_x = 0;
  double label_scale = 1;  // a long word shrinks so the two labels never meet
  double label_w = 0;      // drawn width
};

}  // namespace px
