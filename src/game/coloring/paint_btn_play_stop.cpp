#include "game/coloring/paint_btn_play_stop.hpp"

#include <algorithm>

#include "game/audio/bg.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"

namespace px {

void paint_btn_play_stop::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  play_ = loadSprite(c, "coloring/btn_play.png", "spr_btn_play");
  stop_ = loadSprite(c, "coloring/btn_stop.png", "spr_btn_stop");
  pause_ = loadSprite(c, "coloring/btn_pause.png", "spr_btn_pause");
  btn_sfx = 2;
  btn_auto_align = 0;
  show(look::play);
  image_alpha = 0;
}

void paint_btn_play_stop::show(look l) {
  state = l;
  sprite_index = l == look::play ? play_ : l == look::stop ? stop_ : pause_;
}

void paint_btn_play_stop::on_command(int n) {
  if (n == cmd_show_play) show(look::play);
  else if (n == cmd_show_stop) show(look::stop);
  else btn::on_command(n);
}

void paint_btn_play_stop::on_step() {
  image_alpha = std::clamp(image_alpha + (active == 1 ? 0.1 : -0.1), 0.0, 1.0);
  btn::on_step();
}

void paint_btn_play_stop::on_mt_press() {
  if (active == 0) return;
  btn::on_mt_press();
}

void paint_btn_play_stop::on_action() {
  auto& c = ctx(*this);
  auto* s = w().get_as<paint_scene>(scene);
  if (!s) return;
  if (w().current_screen() == rm_scenarios && c.gs.scenarios_play != 0) {
    auto* music = run_long_entity<bg>(w());
    const sound::sound_handle msc{music && music->msc >= 0 ? static_cast<std::uint64_t>(music->msc) : 0};
    if (state == look::play) {
      s->resume_playback();
      c.sound().set_gain(msc, 0, 500);
      show(look::pause);
    } else {
      s->pause_playback();
      c.sound().set_gain(msc, 1, 500);
      show(look::play);
    }
    return;
  }
  if (state == look::play) {
    send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "play"});
    s->command(paint_scene::cmd_play);
  } else {
    send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "stop"});
    s->arm(paint_scene::tm_hint, 8 * 60);
    s->command(paint_scene::cmd_stop);
  }
}

void paint_btn_play_stop::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["active"] = active;
  out["state"] = state == look::play ? "play" : state == look::stop ? "stop" : "pause";
  out["image_alpha"] = image_alpha;
}

}  // namespace px
