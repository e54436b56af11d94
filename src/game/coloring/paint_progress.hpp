#pragma once
// The progress bar of the picture: its share of counted regions, eased in, with a round end.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_progress final : public entity {
 public:
  const char* type_name() const override { return "paint_progress"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  // The bar's target for hit of total regions: 0, 0.9 p + 0.04 in between, 1 when complete.
  static double target(int hit, int total);

  handle scene{}, play_stop{};
  double progr = 0, temp_progr = 0, count = 0;
  double s_wid = 0, s_hei = 0;

 private:
  int bar_ = no_sprite;
};

}  // namespace px
