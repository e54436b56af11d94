/*
 * Draws a palette button, opens it with a short animation and makes its colour the current one
 * when pressed. The current colour lives in the shared gs.draw_col, while selected only drives the
 * ring, so press updates both. The panel's frame moves x during a slide, and on_step derives
 * visibility and touch from that position. A flight toward a button blocks press altogether.
 */
#include "game/coloring/paint_color.hpp"

#include <algorithm>
#include <string>

#include "game/coloring/paint_flight.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
constexpr std::uint32_t grey = 0x808080;

// Mixes each 8-bit channel on its own, with t from 0 to 1; the 0.5 rounds to nearest. From 0x80 to
// 0xFF at t 0.5: 128 + 63.5 + 0.5 = 192.
std::uint32_t merge_colour(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(ca + (cb - ca) * t + 0.5) << shift;
  }
  return out;
}
}  // namespace

bool flying_pixter_exists(const world& w) { return w.first<paint_flight>() != nullptr; }

void paint_color::on_create() {
  // Loaded once: a missing picture is reported once, not every frame. The face gives the
  // touch area.
  auto& c = ctx(*this);
  spr_base = loadSprite(c, "coloring/button_color_base.png", "spr_col_btn_base");
  spr_shade = loadSprite(c, "coloring/button_color.png", "spr_col_btn_shade");
  spr_ring = loadSprite(c, "coloring/color_ind.png", "spr_col_btn_ind");
  spr_lock = loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");
  if (c.parents.flag("colour_symbols")) spr_symbol = resource_sprite(c, "spr_color_symbol");
  sprite_index = spr_base;
}

void paint_color::on_step() {
  if (unl_counter > 0) {
    // Started at 0.06, the counter passes 1 on the tenth step. unlock must be set before press,
    // which otherwise treats the colour as closed; if a flight is under way then, the colour opens
    // without being picked.
    unl_counter += 0.1;
    if (unl_counter >= 1) {
      unl_counter = 0;
      unlock = 1;
      press();
    }
  }
  if (!intro) {
    // At rest the shown columns stand at 817, 886 and 955. With page 1 shown, page 0's last column
    // lands exactly on 740, which the strict comparison hides. The narrower touch range stops
    // presses on buttons near the sides during a slide.
    visible = x > 740 && x < 1030;
    mt_enable = x > 780 && x < 990 ? 1 : 0;
  }
}

void paint_color::press() {
  auto& c = ctx(*this);
  if (flying_pixter_exists(w())) return;
  if (unlock == 0) {
    c.voices().play("coloring_blocked_color_1", 0);
    return;
  }
  if (c.gs.draw_col == col) return;
  c.gs.draw_col = col;
  log_line("color select " + std::to_string(col));
  send_event_1st(c, "other",
                 {"coloring_tap_btn", scene_metric_name(c), "color", get_color_name(col)});
  c.effects().snd(cue::paint_pick);
  // Clears every button first, so the ring leaves the old colour before this one takes it.
  for (auto* b : w().all<paint_color>()) b->selected = 0;
  selected = 1;
}

void draw_colour_symbol(gfx::renderer& r, int symbols, int ind, double x, double y, double scale,
                        double alpha) {
  if (!r.sprite_exists(symbols) || ind < 0) return;
  // The frame wraps when there are more colours than symbols: colour 7 of 5 frames uses frame 2.
  // The minimum of 1 avoids a division by zero.
  r.draw_sprite_ext(symbols, ind % std::max(1, r.sprite_frames(symbols)), x, y, scale, scale, 0,
                    0xFFFFFF, alpha);
}

void paint_color::on_draw() {
  auto& r = ctx(*this).gfx();
  const int base = spr_base, shade = spr_shade, ring = spr_ring, lock = spr_lock;

  // Buttons fade out at the panel's sides while they slide.
  const int previous = r.shader_current();
  r.shader_set(r.shader("shd_rectCutOutSmooth"));
  r.set_uniform_f("v_rect", 776, 10, 998, 600);
  r.set_uniform_f("f_border", 10);
  if (selected) r.draw_sprite_ext(ring, 0, x, y, 1, 1, 0, 0xFFFFFF, image_alpha);
  if (unlock == 0) {
    // k is 0 for a closed button at rest. Halfway through the opening, at 0.5, the face is half
    // coloured, the shade is at 0.75 and the lock is at half alpha and scale 0.575.
    const double k = unl_counter;
    r.draw_sprite_ext(base, 0, x, y, 1, 1, 0, merge_colour(grey, col, k), image_alpha);
    r.draw_sprite_ext(shade, 0, x, y, 1, 1, 0, 0xFFFFFF, image_alpha * (0.5 + k / 2));
    const double s = 0.5 + 0.15 * k;
    r.draw_sprite_ext(lock, 0, x, y, s, s, 0, 0xFFFFFF, image_alpha * (1 - k));
    if (spr_symbol != no_sprite && k > 0) draw_colour_symbol(r, spr_symbol, ind, x, y, 0.8, image_alpha * k);
  } else {
    r.draw_sprite_ext(base, 0, x, y, 1, 1, 0, col, image_alpha);
    r.draw_sprite_ext(shade, 0, x, y, 1, 1, 0, 0xFFFFFF, image_alpha);
    if (spr_symbol != no_sprite) draw_colour_symbol(r, spr_symbol, ind, x, y, 0.8, image_alpha);
  }
  // Puts the earlier shader back, so later drawing is not cut to the panel's rectangle.
  r.shader_set(previous);
}

void paint_color::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["ind"] = ind;
  out["col"] = col;
  out["unlock"] = unlock;
  out["selected"] = selected;
  out["page"] = page;
  out["xx_start"] = xx_start;
  out["unl_counter"] = unl_counter;
  out["visible"] = visible;
}

}  // namespace px
