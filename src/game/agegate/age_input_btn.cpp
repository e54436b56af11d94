/*
 * A button drawn as a tinted text label, whose press runs its action at once. Whoever creates it
 * fills in the label, alignment and action; the button then owns the label sprite and deletes it
 * when destroyed.
 */
#include "game/agegate/age_input_btn.hpp"

#include <cmath>

#include "game/core/game_context.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr std::uint32_t button_blue = 0xF3B346;  // #46B3F3, red in the low byte

void delete_sprite(game_context& c, int& sprite) {
  if (sprite != no_sprite && c.gfx().sprite_exists(sprite)) c.gfx().sprite_delete(sprite);
  sprite = no_sprite;
}
}  // namespace

bool age_input_btn::mt_hit(double px, double py) const {
  // The touch area is a fixed 160 by 64 box around x and y, however wide the label is.
  return std::abs(px - x) <= 80 && std::abs(py - y) <= 32;
}

void age_input_btn::on_mt_press() {
  if (age_frames < settle_frames) return;
  act();
}

void age_input_btn::on_draw() {
  auto& r = ctx(*this).gfx();
  if (!r.sprite_exists(label)) return;
  const double half = label_w / 2.0;
  // Turns the anchored end into the label's middle: with align 1, label_x 130 and label_w 110, the
  // centre is 75.
  const double cx = align == 0 ? label_x + half : label_x - half;
  r.draw_sprite_ext(label, 0, cx, y - 2, label_scale, label_scale, 0, button_blue, 1);
}

void age_input_btn::on_destroy() {
  delete_sprite(ctx(*this), label);
}

void age_input_btn::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["age_frames"] = age_frames;
  // The label's horizontal extent as drawn.
  out["label_l"] = align == 0 ? label_x : label_x - label_w;
  out["label_r"] = align == 0 ? label_x + label_w : label_x;
}

}  // namespace px
