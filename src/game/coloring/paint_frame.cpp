#include "game/coloring/paint_frame.hpp"

#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void paint_frame::on_create() {
  sprite_index = loadSprite(ctx(*this), "coloring/deck.png", "spr_paint_frame");
}

paint_frame::box paint_frame::collision_box() const {
  const auto* r = &ctx(*this).gfx();
  if (!r->sprite_exists(sprite_index)) return {};
  const double left = x - r->sprite_xorigin(sprite_index) * image_xscale;
  const double top = y - r->sprite_yorigin(sprite_index) * image_yscale;
  const double w = r->sprite_width(sprite_index) * image_xscale;
  const double h = r->sprite_height(sprite_index) * image_yscale;
  return {left - 30, top - 30, left + w + 30, top + h + 30};
}

paint_frame::box paint_frame::forwarding_box() const {
  const box b = collision_box();
  return {b.left + 45, b.top + 82, b.right - 46, b.bottom - 46};
}

bool paint_frame::mt_hit(double px, double py) const { return collision_box().contains(px, py); }

void paint_frame::on_mt_press() {
  if (!forwarding_box().contains(mt_mouse_x, mt_mouse_y)) return;
  if (auto* s = w().get_as<paint_scene>(scene)) s->tap(mt_mouse_x, mt_mouse_y);
}

}  // namespace px
