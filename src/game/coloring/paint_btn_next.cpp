/*
 * Counts frames from a start command, then fades the button in and lets it be pressed. on_command
 * sets go_c and show, and on_step does the counting and turns show into alpha and mt_enable. A
 * separate search picks the catalogue entry to open.
 */
#include "game/coloring/paint_btn_next.hpp"

#include <algorithm>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"

namespace px {

int next_catalogue_entry(const std::vector<std::string>& list, int from,
                         const std::vector<int>& completed) {
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  from = std::clamp(from, 0, n - 1);
  // completed needs an entry for every name in list. With five names, from 3 and only entry 1 not
  // completed, this loop finds nothing and the next one returns 1.
  for (int i = from; i < n; ++i)
    if (completed[static_cast<std::size_t>(i)] == 0) return i;
  for (int i = 0; i < n; ++i)
    if (completed[static_cast<std::size_t>(i)] == 0) return i;
  return (from + 1) % n;
}

void paint_btn_next::on_create() {
  btn::on_create();
  sprite_index = loadSprite(ctx(*this), "coloring/btn_next.png", "spr_btn_next");
  btn_sfx = 1;
  btn_auto_align = 0;
  image_alpha = 0;
  mt_enable = 0;
}

void paint_btn_next::on_command(int n) {
  if (n == cmd_reset) {
    go_c = 0;
    show = 0;
  } else if (n == cmd_start_countdown) {
    if (go_c == 0 && show == 0) go_c = 1;
  } else {
    btn::on_command(n);
  }
}

void paint_btn_next::on_step() {
  if (go_c > 0) {
    if (go_c < countdown_frames) {
      ++go_c;
    } else {
      // An unfound pixter still holding a colour keeps the child on this picture.
      if (wait_for_pixter) return;
      go_c = 0;
      show = 1;
    }
  }
  if (show == 1) {
    mt_enable = 1;
    image_alpha = std::min(1.0, image_alpha + 0.1);
  } else {
    mt_enable = 0;
    image_alpha = std::max(0.0, image_alpha - 0.1);
  }
  btn::on_step();
}

void paint_btn_next::on_mt_press() {
  // Ten additions of 0.1 stop a hair below 1, so presses count from the eleventh frame of a fade
  // from 0.
  if (image_alpha < 1) return;
  btn::on_mt_press();
}

void paint_btn_next::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["show"] = show;
  out["go_c"] = go_c;
  out["image_alpha"] = image_alpha;
}

}  // namespace px
