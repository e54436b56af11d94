/*
 * Shows a button that leads to the language screen, with the "language" text picture drawn over
 * the base button. The picture is looked up again on each draw and never deleted here, so no label
 * is stored.
 */
#include "game/parental/btn_lang_menu.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void btn_lang_menu::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_language");
  btn_auto_align = 0;
}

void btn_lang_menu::on_action() {
  room_goto_ext(ctx(*this), rm_langSel, 0, 1);
}

void btn_lang_menu::on_draw() {
  btn::on_draw();
  auto& c = ctx(*this);
  auto& r = c.gfx();
  const int label = text_picture(c.gs, "language");
  if (label >= 0 && r.sprite_exists(label))
    r.draw_sprite_ext(label, 0, x + 20, y, 1, 1, 0, 0x007400, 1);
}

}  // namespace px
