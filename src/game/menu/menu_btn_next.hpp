#pragma once
// The arrows beside the preview: a press brings the neighbouring entry to the centre, and
// holding one keeps turning the strip an entry every 14 frames. Each turn is its action, the
// strip's (menu_mini_mask::take_arrows).
#include <array>

#include "game/ui/btn.hpp"

namespace px {

class menu_btn_next final : public btn {
 public:
  static constexpr int repeat_frames = 14;

  const char* type_name() const override { return "menu_btn_next"; }
  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_action() override {}
  void describe(nlohmann::json& out) const override;

  int mode = 1;  // +1 the left arrow (the entry before), -1 the right arrow (the entry after)
  int press = 0;
  handle strip{};  // the strip whose glide and ends it waits on (menu_mini_mask::take_arrows)
};

class game_context;
// The two arrows at their places beside the preview, with their pictures ("menu/btn_prev"
// and "menu/btn_next" with this suffix: "" on the menu, "_2" on the story's pages).
// The strip takes them once it exists (menu_mini_mask::take_arrows).
std::array<menu_btn_next*, 2> create_menu_arrows(game_context& c, const char* suffix);

}  // namespace px
