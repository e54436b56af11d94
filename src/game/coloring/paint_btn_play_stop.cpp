/*
 * Fades with active and swaps between three sprites loaded at creation. on_step turns active into
 * alpha, and on_mt_press drops presses while active is 0. The commands cover play and stop; the
 * pause look is reached by calling show directly.
 */
#include "game/coloring/paint_btn_play_stop.hpp"

#include <algorithm>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"

namespace px {

void paint_btn_play_stop::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  play_ = loadSprite(c, "coloring/btn_play.png", "spr_btn_play");
  stop_ = loadSprite(c, "coloring/btn_stop.png", "spr_btn_stop");
  pause_ = loadSprite(c, "coloring/btn_pause.png", "spr_btn_pause");
  btn_sfx = 2;
  btn_auto_align = 0;
  // Comes after the loads, since show copies the chosen sprite's id.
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
  // Tests active, not alpha, so a press counts from the first frame of the fade-in.
  if (active == 0) return;
  btn::on_mt_press();
}

void paint_btn_play_stop::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["active"] = active;
  out["state"] = state == look::play ? "play" : state == look::stop ? "stop" : "pause";
  out["image_alpha"] = image_alpha;
}

}  // namespace px
