#include "game/coloring/paint_btn_next.hpp"

#include <algorithm>

#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_control.hpp"

namespace px {

int next_catalogue_entry(const std::vector<std::string>& list, int from,
                         const std::vector<int>& completed) {
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  from = std::clamp(from, 0, n - 1);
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
      const auto* s = w().get_as<paint_scene>(scene);
      // An unfound pixter still holding a colour keeps the child on this picture.
      if (s && s->pixter_in_play()) return;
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
  if (image_alpha < 1) return;
  btn::on_mt_press();
}

void paint_btn_next::on_action() {
  auto& c = ctx(*this);
  auto* s = w().get_as<paint_scene>(scene);
  // A colouring still waiting for its save goes to disk before the picture is left.
  if (s && s->timer[paint_scene::tm_save] > 0) {
    s->timer[paint_scene::tm_save] = -1;
    s->save();
  }
  const std::string metric = scene_metric_name(c);
  if (w().current_screen() == rm_scenarios &&
      c.gs.scenarios_n < scenarios_get_count(c.gs.scene) - 1) {
    send_event_1st(c, "other", {"coloring_tap_btn", metric, "next"});
    ++c.gs.scenarios_n;
    if (auto* m = run_long_entity<metric_control>(w())) m->temp_argument = 0;
    if (s) s->command(paint_scene::cmd_stop);
    room_goto_ext(c, rm_scenarios, 0, 1);
    return;
  }
  if (s) s->command(paint_scene::cmd_stop);
  const auto& list = c.gs.alive_col;
  std::vector<int> completed;
  for (const auto& name : list) completed.push_back(c.settings().completed(name));
  const int next = next_catalogue_entry(list, c.gs.scene_n, completed);
  send_event_1st(c, "other", {"coloring_tap_btn", metric, "next"});
  if (list.empty()) return;
  c.gs.scene = list[static_cast<std::size_t>(next)];
  c.gs.scene_n = next;
  room_goto_ext(c, is_story(c.gs.scene) ? rm_scenarios_preview : rm_coloring, 0, 1);
}

void paint_btn_next::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["show"] = show;
  out["go_c"] = go_c;
  out["image_alpha"] = image_alpha;
}

}  // namespace px
