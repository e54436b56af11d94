/*
 * Fills the world's hook table with lambdas that each forward to one renderer call, passing an
 * entity's own fields to the sprite draw.
 */
#include "runtime/gfx/world_hooks.hpp"

#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::gfx {

void attach_to_world(renderer& r, world& w) {
  frame_hooks& h = w.hooks();
  h.begin_draw = [&r] { r.begin_draw(); };
  h.draw_sprite = [&r](const entity& e) {
    r.draw_sprite_ext(e.sprite_index, e.image_index, e.x, e.y, e.image_xscale, e.image_yscale,
                      e.image_angle, e.image_blend, e.image_alpha);
  };
  h.sprite_frames = [&r](int sprite) { return r.sprite_frames(sprite); };
  h.sprite_speed = [&r](int sprite) { return r.sprite_speed(sprite); };
  // Ending the draw only flushes; composing and presenting have hooks of their own.
  h.end_draw = [&r] { r.flush(); };
  h.begin_gui = [&r] { r.begin_gui(); };
  h.compose = [&r] { r.compose(); };
  h.present = [&r] { r.present(); };
}

}  // namespace px::gfx
