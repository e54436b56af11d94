/*
 * Runs a receiver's call-back and decides whether a point lies on its picture, undoing position,
 * rotation and scale to compare in the sprite's own pixels.
 */
#include "game/core/mtObj.hpp"

#include <cmath>
#include <numbers>

#include "game/core/game_context.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void mtObj::act() { w().run(action); }

bool mtObj::mt_hit(double px, double py) const {
  const auto* r = &ctx(*this).gfx();
  if (!r->sprite_exists(sprite_index)) return false;
  // A custom sprite takes the box test below even with mt_prec 1.
  if (mt_prec == 1 && !r->sprite_custom(sprite_index)) {
    return r->sprite_hit(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle,
                         px, py);
  }
  if (image_xscale == 0 || image_yscale == 0) return false;
  // Into the picture's own pixels, as the exact test does.
  const double a = image_angle * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double dx = px - x, dy = py - y;
  // Unrotated, with x 100, scale 2 and origin 10, a point at 120 gives 20 / 2 + 10 = 20. At 90
  // degrees a point 10 above the entity maps to 10 right of the origin.
  const double lx = (dx * c - dy * s) / image_xscale + r->sprite_xorigin(sprite_index);
  const double ly = (dx * s + dy * c) / image_yscale + r->sprite_yorigin(sprite_index);
  // An empty box falls back to the whole picture.
  gfx::rect box = r->sprite_bbox(sprite_index);
  if (box.width() <= 0 || box.height() <= 0) {
    box = {0, 0, static_cast<double>(r->sprite_width(sprite_index)),
           static_cast<double>(r->sprite_height(sprite_index))};
  }
  return lx >= box.left && lx < box.right && ly >= box.top && ly < box.bottom;
}

void mtObj::describe(nlohmann::json& out) const {
  out["mt_enable"] = mt_enable;
  out["mt_prec"] = mt_prec;
  out["mt_global"] = mt_global;
  out["mt_devId_p"] = mt_devId_p;
  out["mt_over"] = mt_over;
  out["mt_mouse_x"] = mt_mouse_x;
  out["mt_mouse_y"] = mt_mouse_y;
  out["track_back_key"] = track_back_key;
}

}  // namespace px
