/*
 * Turns the scene's counts of hit and countable regions into a target share, eases the shown share
 * towards it step by step, and draws that much of the fill. A changed target also switches the
 * play/stop button. The scene handle has to be set from outside; until it resolves, a step does
 * nothing.
 */
#include "game/coloring/paint_progress.hpp"

#include <cmath>
#include <numbers>

#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

// The first region gives a visible start and the last one a jump: 1 of 10 gives 0.09 + 0.04 =
// 0.13, 9 of 10 gives 0.85, 10 of 10 gives 1.
double paint_progress::target(int hit, int total) {
  if (total <= 0) return hit > 0 ? 1 : 0;
  const double p = std::min(1.0, static_cast<double>(hit) / total);
  return 0.9 * p + 0.06 * std::floor(p) + 0.04 * std::ceil(p);
}

void paint_progress::on_create() {
  auto& c = ctx(*this);
  sprite_index = loadSprite(c, "coloring/bar_e.png", "spr_paint_progress", 0, 0);
  bar_ = loadSprite(c, "coloring/bar.png", "spr_paint_progress_fill", 0, 0);
  s_wid = c.gfx().sprite_width(bar_);
  s_hei = c.gfx().sprite_height(bar_);
}

void paint_progress::on_step() {
  const auto* s = w().get_as<paint_scene>(scene);
  if (!s) return;
  const double t = target(s->regions().scene_hit_cnt, s->regions().scene_col_cnt);
  if (t != progr) {
    progr = t;
    count = 0;
    if (auto* b = w().get_as<paint_btn_play_stop>(play_stop)) b->active = progr >= 1 ? 1 : 0;
  }
  // count grows from 0 by 0.1 a step, so the first step moves nothing, the next closes a tenth of
  // the gap, and the eleventh closes practically all that is left.
  if (std::abs(temp_progr - progr) > 0.00001) {
    temp_progr += (progr - temp_progr) * count;
    count += 0.1;
  }
}

void paint_progress::on_draw() {
  auto& r = ctx(*this).gfx();
  entity::on_draw();
  if (!r.sprite_exists(bar_) || temp_progr <= 0) return;
  r.draw_sprite_part_ext(bar_, 0, 0, 0, s_wid * temp_progr, s_hei, x, y, 1, 1, gfx::c_white, 1);
  // The round end: the whole fill again, kept only inside a circle at the fill's tip that
  // rises a little at mid-bar.
  const int previous = r.shader_current();
  r.shader_set(r.shader("shd_circCutOutSmooth"));
  r.set_uniform_f("v_circ", static_cast<float>(x + s_wid * temp_progr),
                  static_cast<float>(y + s_hei / 2 - 2.5 * std::sin(std::numbers::pi * temp_progr)),
                  17.0f);
  r.set_uniform_f("f_border", 3.0f);
  r.draw_sprite(bar_, 0, x, y);
  r.shader_set(previous);
}

void paint_progress::describe(nlohmann::json& out) const {
  out["progr"] = progr;
  out["temp_progr"] = temp_progr;
  out["count"] = count;
}

}  // namespace px
