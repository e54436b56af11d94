/*
 * Shows an arrow for its direction and passes presses on unless it is greyed or something is
 * flying to a colour button. The palette frame writes desatur when a slide starts; pressing and
 * drawing read it here. The touch area is a fixed box, so it does not follow the sprite's size.
 */
#include "game/coloring/paint_btn_switch.hpp"

#include "game/coloring/paint_color.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void paint_btn_switch::on_create() {
  btn::on_create();
  image_xscale = image_yscale = 0.5;
  // It belongs to the panel, which keeps its place on every display.
  btn_auto_align = 0;
  // Gives the button a sprite for the default direction until its builder calls set_dir.
  set_dir(dir);
}

void paint_btn_switch::set_dir(int d) {
  dir = d;
  sprite_index = dir < 0 ? loadSprite(ctx(*this), "menu/btn_prev.png", "spr_menu_btn_prev")
                         : loadSprite(ctx(*this), "menu/btn_next.png", "spr_menu_btn_next");
}

bool paint_btn_switch::mt_hit(double px, double py) const {
  const auto& r = ctx(*this).gfx();
  if (!r.sprite_exists(sprite_index)) return false;
  const double ox = r.sprite_xorigin(sprite_index), oy = r.sprite_yorigin(sprite_index);
  // The box scales with the button: at x 820, scale 0.5 and an x origin of 0 it runs from 795 to
  // 875, right edge excluded.
  const double left = x + (-50 - ox) * image_xscale, right = x + (110 - ox) * image_xscale;
  const double top = y + (5 - oy) * image_yscale, bottom = y + (120 - oy) * image_yscale;
  return px >= left && px < right && py >= top && py < bottom;
}

void paint_btn_switch::on_mt_press() {
  if (desatur == 1 || flying_pixter_exists(w())) return;
  btn::on_mt_press();
}

void paint_btn_switch::on_draw() { draw_button(desatur == 1); }

void paint_btn_switch::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["dir"] = dir;
  out["desatur"] = desatur;
}

}  // namespace px
