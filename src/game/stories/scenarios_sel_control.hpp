#pragma once
// The page selection of a story: its pages on a strip that reaches only as far as the next
// page to colour, the preview of the selected page above it, the hint that leads to that page
// (or to the play button of a complete story) and the greeting.
#include <vector>

#include "game/menu/menu_mini_mask.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class scenarios_sel_control final : public entity, public strip_owner {
 public:
  static constexpr int tm_hint = 2;
  static constexpr double play_x = 962, play_y = 50;

  const char* type_name() const override { return "scenarios_sel_control"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  void hint_cancel() override;
  void hint_arm(int frames) override;

  std::vector<int> help_arr;  // the next page to colour, or empty for a complete story
  int show_hand = 0;

 private:
  void hint();
  handle strip_{};
};

}  // namespace px
