#pragma once
// The age gate's privacy link in the top-left corner of the visible area.
#include "game/core/mtObj.hpp"

namespace px {

class age_input_link final : public mtObj {
 public:
  const char* type_name() const override { return "age_input_link"; }
  void on_create() override;
  void on_draw() override;
  void on_destroy() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  // It hugs the visible top-left corner.
  void on_view_change(double dx, double dy) override {
    x += dx;
    y += dy;
  }
  void describe(nlohmann::json& out) const override;

  int pressed = 0;  // one report per press
};

}  // namespace px
