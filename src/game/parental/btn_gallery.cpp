/*
 * Shows a button that leads to the gallery screen. Its label is rendered once, on creation, in the
 * language current then, drawn over the base button on each draw and deleted on destruction; a
 * press while a transition runs does nothing.
 */
#include "game/parental/btn_gallery.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/lang/loc_table.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {

void btn_gallery::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  sprite_index = resource_sprite(c, "spr_btn_gallery");
  btn_auto_align = 0;
  localisation loc;
  ums_scr_loc_text(loc, c.gs.current_mod);
  label_ = c.text().ums_resize(26, ums_get_loc_text(loc, "gallery"), text::style_label, 140, 55);
}

void btn_gallery::on_action() {
  if (transition_in_progress(w())) return;
  room_goto_ext(ctx(*this), rm_gallery, 0, 1);
}

void btn_gallery::on_draw() {
  btn::on_draw();
  auto& r = ctx(*this).gfx();
  if (label_ >= 0 && r.sprite_exists(label_))
    r.draw_sprite_ext(label_, 0, x + 20, y, image_xscale, image_yscale, 0, 0x007400, 1);
}

void btn_gallery::on_destroy() {
  // The label was made for this button alone, so it is deleted here; -1 then marks it as gone.
  if (label_ >= 0) ctx(*this).gfx().sprite_delete(label_);
  label_ = -1;
  btn::on_destroy();
}

}  // namespace px
