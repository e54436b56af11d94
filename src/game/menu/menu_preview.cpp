/*
 * Shows the selected entry's picture in a frame, slides a new one in over the old, and opens the
 * entry after a tap. show sets up a wipe, which on_step advances and on_draw paints from spr_prev
 * and spr_2. A tap, made here or forwarded by the strip, meets in tap_released, which starts the
 * brush's squeeze and turns off taps. When on_step has counted the squeeze down, it turns taps on
 * again and calls open, which changes the screen.
 */
#include "game/menu/menu_preview.hpp"

#include <algorithm>
#include <cmath>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/ui/btn.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

bool any_button_frozen(const world& w) {
  for (auto* b : w.all<btn>())
    if (b->btn_frozen == 1) return true;
  return false;
}

namespace {
// The preview and the buttons are switched together, so no second tap can start another action
// during the squeeze.
void enable_taps(world& w, menu_preview& p, int enable) {
  p.mt_enable = enable;
  for (auto* b : w.all<btn>()) b->mt_enable = enable;
}
}  // namespace

void menu_preview::on_create() {
  auto& c = ctx(*this);
  image_speed = 0;
  set_frame(is_story(c.gs.scene));
  brush = loadSprite(c, "menu/btn_brush.png", "spr_menu_btn_brush");
}

void menu_preview::set_frame(bool story) {
  auto& c = ctx(*this);
  sprite_index = story ? loadSprite(c, "menu/sc_frame.png", "spr_scenarios_preview_frame")
                       : loadSprite(c, "menu/p_frame.png", "spr_preview_frame");
}

void menu_preview::show(int sprite, int direction) {
  // The picture leaving spr_2 gives up its sharp version only if nothing still needs it: spr_prev
  // is drawn until the wipe ends, and the new sprite may be the same one.
  auto& r = ctx(*this).gfx();
  // A thumbnail is kept small for the strip: the one shown here is made sharp for a while.
  if (spr_2 != spr_prev && spr_2 != sprite) r.sprite_unraise(spr_2);
  r.sprite_raise(sprite, pr_scl);
  spr_2 = sprite;
  // 0 means that no wipe is running, so a direction of 0 becomes a wipe from the right; otherwise
  // the picture would never be taken over.
  show_from = direction == 0 ? 1 : direction;
  if (!r.sprite_exists(sprite)) return;
  px = x - r.sprite_xorigin(sprite) * pr_scl;
  py = y - r.sprite_yorigin(sprite) * pr_scl;
  sw = r.sprite_width(sprite) * pr_scl;
  sh = r.sprite_height(sprite) * pr_scl;
  // px is the edge the picture enters from: the left edge for -1, the right edge for +1. on_draw
  // relies on this.
  if (show_from > 0) px += sw;
  // show_count carries on: a change during a wipe continues it with the new picture.
}

void menu_preview::on_mt_press() {
  if (pres_start == 1 || any_button_frozen(w())) return;
  pres_start = 1;
  press_x = mt_mouse_x;
  press_y = mt_mouse_y;
}

void menu_preview::on_mt_global_release() {
  tap_released();
}

void menu_preview::forward_tap(double tx, double ty) {
  // Already opening: a second tap must not restart the squeeze.
  if (mt_enable != 1 || br_pres_count > 0) return;
  pres_start = 1;
  press_x = tx;
  press_y = ty;
  tap_released();
}

void menu_preview::tap_released() {
  if (pres_start != 1) return;
  pres_start = 0;
  // Checked again because a button may have been pressed since this touch began.
  if (any_button_frozen(w())) return;
  br_pres_count = 1;
  enable_taps(w(), *this, 0);
  ctx(*this).effects().snd(cue::click);
}

void menu_preview::on_step() {
  if (show_from != 0) {
    // The wipe takes seven steps (7 * 0.15 = 1.05). Then the new picture becomes spr_prev, the one
    // drawn whole, and the old one is no longer kept sharp.
    show_count += 0.15;
    if (show_count >= 1) {
      if (spr_prev != spr_2) ctx(*this).gfx().sprite_unraise(spr_prev);
      spr_prev = spr_2;
      show_count = 0;
      show_from = 0;
    }
  }
  // A finger that wanders more than 30 units gives up the tap.
  if (pres_start == 1 && std::hypot(mt_mouse_x - press_x, mt_mouse_y - press_y) > 30)
    pres_start = 0;
  if (br_pres_count > 0) {
    // Runs from 1 to 0 in nine steps. The scale is 1 at both ends and 0.95 at the half: after four
    // steps the count is 0.52 and the scale 0.952.
    br_pres_count = std::max(0.0, br_pres_count - 0.12);
    br_scale = 0.95 + 0.05 * std::abs(2 * br_pres_count - 1);
    if (br_pres_count <= 1e-9) {
      br_pres_count = 0;
      br_scale = 1;
      // Undoes the lock set by tap_released, before the screen change is asked for.
      enable_taps(w(), *this, 1);
      open();
    }
  }
  auto& c = ctx(*this);
  // The desktop test key opens at once, without the squeeze.
  if (c.gs.os_type == os_windows && c.input().key_pressed(key::ctrl)) {
    c.settings().set_last_scene(c.gs.scene_n);
    room_goto_ext(c, is_story(c.gs.scene) ? rm_scenarios_preview : rm_coloring, 0, 1);
  }
}

void menu_preview::open() {
  auto& c = ctx(*this);
  // Stored before either way out, so the story screen's page taps record the entry too.
  c.settings().set_last_scene(c.gs.scene_n);
  if (story_screen) {
    room_goto_ext(c, rm_scenarios, 0, 1);
    return;
  }
  room_goto_ext(c, is_story(c.gs.scene) ? rm_scenarios_preview : rm_coloring, 0, 1);
}

// The order is the layering: backing, old picture, incoming picture, frame, brush. The frame must
// follow the pictures to cover their edges.
void menu_preview::on_draw() {
  auto& r = ctx(*this).gfx();
  if (sprite_index != no_sprite && r.sprite_exists(sprite_index)) {
    const double left = x - r.sprite_xorigin(sprite_index);
    const double top = y - r.sprite_yorigin(sprite_index);
    r.draw_rectangle(left + 13, top + 13, left + r.sprite_width(sprite_index) - 13,
                     top + r.sprite_height(sprite_index) - 13, 0, 1);
  }
  if (r.sprite_exists(spr_prev)) {
    r.sprite_raise(spr_prev, pr_scl);  // set by the menu at its start
    r.draw_sprite_ext(spr_prev, 0, x, y, pr_scl, pr_scl, 0, gfx::c_white, 1);
  }
  if (show_count > 0 && r.sprite_exists(spr_2)) {
    const double tw = r.sprite_width(spr_2), th = r.sprite_height(spr_2);
    // The picture slides in, it is not uncovered: from the left its right-hand part shows first,
    // from the right its left-hand part. At show_count 0.3 three tenths of the width are visible.
    // The rectangle reaches 2 or 3 units further and edges the moving side.
    if (show_from < 0) {
      r.draw_rectangle(px, py, px + sw * show_count + 2, py + sh, 0, 1);
      r.draw_sprite_part_stretched(spr_2, 0, tw * (1 - show_count), 0, tw * show_count, th, px, py,
                                   sw * show_count, sh, gfx::c_white, 1);
    } else {
      r.draw_rectangle(px - sw * show_count - 3, py, px, py + sh, 0, 1);
      r.draw_sprite_part_stretched(spr_2, 0, 0, 0, tw * show_count, th, px - sw * show_count, py,
                                   sw * show_count, sh, gfx::c_white, 1);
    }
  }
  if (sprite_index != no_sprite && r.sprite_exists(sprite_index)) entity::on_draw();
  if (r.sprite_exists(brush))
    r.draw_sprite_ext(brush, 0, x + 266, y + 140, br_scale, br_scale, 0, gfx::c_white, 1);
}

void menu_preview::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["show_from"] = show_from;
  out["show_count"] = show_count;
  out["br_pres_count"] = br_pres_count;
  out["pres_start"] = pres_start;
  out["spr_prev"] = spr_prev;
  out["spr_2"] = spr_2;
}

}  // namespace px
