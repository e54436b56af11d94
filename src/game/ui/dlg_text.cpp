/*
 * Shows a message or icon tinted with col and re-places it with fix_pos; nothing is drawn while
 * spr_text names no existing sprite.
 */
#include "game/ui/dlg_text.hpp"

#include "game/core/game_context.hpp"
#include "game/core/view_fit.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void dlg_text::on_create() {
  fix_pos(*this);
}

void dlg_text::on_end_step() {
  fix_pos(*this);
}

void dlg_text::on_draw() {
  auto& r = ctx(*this).gfx();
  if (spr_text >= 0 && r.sprite_exists(spr_text))
    r.draw_sprite_ext(spr_text, 0, x, y, image_xscale, image_yscale, image_angle, col, image_alpha);
}

}  // namespace px
