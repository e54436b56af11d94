/*
 * Turns a held arrow into repeated actions: a press arms timer 0 one frame on, each firing acts
 * and arms it again, and a release anywhere disarms it. The linked strip blocks presses while it
 * moves and, unless it is circular, decides each step whether the arrow fades in or out.
 */
#include "game/menu/menu_btn_next.hpp"

#include <algorithm>
#include <string>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/menu/menu_mini_mask.hpp"

namespace px {

void menu_btn_next::on_create() {
  btn::on_create();
  btn_auto_align = 0;
}

void menu_btn_next::on_mt_press() {
  const auto* strip = w().get_as<menu_mini_mask>(this->strip);
  if (strip && strip->moving()) return;
  if (image_alpha < 1) return;
  btn::on_mt_press();
  press = 1;
  arm(0, 1);
}

void menu_btn_next::on_mt_global_release() {
  press = 0;
  arm(0, -1);
}

void menu_btn_next::on_timer(int n) {
  if (n != 0) return;
  act();
  arm(0, repeat_frames);
}

void menu_btn_next::on_step() {
  btn::on_step();
  if (press == 1) btn_pos = std::min(btn_pos, 0.4);
  const auto* strip = w().get_as<menu_mini_mask>(this->strip);
  if (!strip || strip->circular) return;
  // The story strip ends: an arrow that can bring nothing fades out.
  if (strip->at_end(mode)) {
    press = 0;
    // Full to gone takes five steps of 0.2, and on_mt_press refuses an arrow that is even partly
    // faded.
    image_alpha = std::max(0.0, image_alpha - 0.2);
  } else {
    image_alpha = std::min(1.0, image_alpha + 0.2);
  }
}

void menu_btn_next::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["mode"] = mode;
  out["press"] = press;
}

std::array<menu_btn_next*, 2> create_menu_arrows(game_context& c, const char* suffix) {
  const std::string s = suffix;
  // 170 and 854 lie 342 to either side of x 512, where the menu puts its preview.
  auto& left = c.w().create<menu_btn_next>(170, 210, -1);
  left.mode = 1;
  left.sprite_index = loadSprite(c, "menu/btn_prev" + s + ".png", "spr_menu_btn_prev" + s);
  auto& right = c.w().create<menu_btn_next>(854, 210, -1);
  right.mode = -1;
  right.sprite_index = loadSprite(c, "menu/btn_next" + s + ".png", "spr_menu_btn_next" + s);
  return {&left, &right};
}

}  // namespace px
