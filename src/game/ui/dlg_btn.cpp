/*
 * Keeps a dialog's button in place by calling fix_pos at creation and at the end of each step, and
 * draws its label in green.
 */
#include "game/ui/dlg_btn.hpp"

#include "game/core/game_context.hpp"
#include "game/core/view_fit.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void dlg_btn::on_create() {
  btn::on_create();
  btn_auto_align = 0;
  fix_pos(*this);
}

void dlg_btn::on_end_step() {
  fix_pos(*this);
}

void dlg_btn::on_draw() {
  auto& r = ctx(*this).gfx();
  if (r.sprite_exists(sprite_index)) entity::on_draw();
  // The label follows the squeeze, since label_scale multiplies the button's current scale.
  if (spr >= 0 && r.sprite_exists(spr))
    r.draw_sprite_ext(spr, 0, x, y, image_xscale * label_scale, image_yscale * label_scale,
                      image_angle, label_green, image_alpha);
}

}  // namespace px
