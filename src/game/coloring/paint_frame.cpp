/*
 * Turns presses inside the picture into its action and slides the palette's colour buttons between
 * two pages. A page command goes through set_move, which sets the ends of the slide and greys a
 * switch; on_step then advances cnt and offset and places every button from its xx_start. Drawing
 * reads the same slide state for the page dots. The corner hint is separate and depends on a flag
 * set from outside.
 */
#include "game/coloring/paint_frame.hpp"

#include <algorithm>

#include "game/coloring/paint_btn_switch.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void paint_frame::on_create() {
  auto& c = ctx(*this);
  sprite_index = loadSprite(c, "coloring/deck.png", "spr_paint_frame");
  spr_panel = loadSprite(c, "coloring/col_frame.png", "spr_paint_col_frame");
  spr_dot_off = loadSprite(c, "coloring/bullet_0.png", "spr_paint_bullet_0");
  spr_dot_on = loadSprite(c, "coloring/bullet_1.png", "spr_paint_bullet_1");
}

paint_frame::box paint_frame::collision_box() const {
  const auto* r = &ctx(*this).gfx();
  // Without a picture the box is empty, and the inset box made from it has its left edge beyond
  // its right, so neither contains a point.
  if (!r->sprite_exists(sprite_index)) return {};
  const double left = x - r->sprite_xorigin(sprite_index) * image_xscale;
  const double top = y - r->sprite_yorigin(sprite_index) * image_yscale;
  const double w = r->sprite_width(sprite_index) * image_xscale;
  const double h = r->sprite_height(sprite_index) * image_yscale;
  return {left - 30, top - 30, left + w + 30, top + h + 30};
}

paint_frame::box paint_frame::forwarding_box() const {
  const box b = collision_box();
  // Measured from the grown box: at the left, 45 less the 30 of growth leaves 15 units inside the
  // picture's edge, at the top 52, at the right and bottom 16.
  return {b.left + 45, b.top + 82, b.right - 46, b.bottom - 46};
}

bool paint_frame::mt_hit(double px, double py) const {
  return collision_box().contains(px, py);
}

void paint_frame::on_mt_press() {
  if (!forwarding_box().contains(mt_mouse_x, mt_mouse_y)) return;
  act();
}

void paint_frame::on_command(int n) {
  if (n == cmd_to_page_1) set_move(0, page_1_offset);
  if (n == cmd_to_page_0) set_move(page_1_offset, 0);
}

void paint_frame::set_move(double from, double to) {
  // Kept before it is overwritten, to tell a reversal from a repeated command.
  const double previous_finish = xx_move_finish;
  xx_move_start = from;
  xx_move_finish = to;
  // The switch toward the page being shown goes grey.
  for (const handle h : switches_) {
    auto* s = w().get_as<paint_btn_switch>(h);
    // The introduction's panel has no switches, so the handles may lead to nothing.
    if (!s) continue;
    if (to == page_1_offset) s->desatur = s->dir == 1 ? 1 : 0;
    if (to == 0) s->desatur = s->dir == -1 ? 1 : 0;
  }
  // Turned back at cnt 0.3 on the way to -215, the offset is -64.5. With the ends swapped and cnt
  // 0.7 it is -215 + 215 * 0.7, again -64.5, so nothing jumps. Any other command starts from 0,
  // even toward the page already shown; the greyed switch keeps its presses from causing that.
  if (cnt > 0 && cnt < 1 && to != previous_finish)
    cnt = 1 - cnt;
  else
    cnt = 0;
}

void paint_frame::set_switches(handle prev, handle next) {
  switches_[0] = prev;
  switches_[1] = next;
}

void paint_frame::jump_to_page_1() {
  offset = page_1_offset;
  // The dots and the reversal test in set_move read the finish, so it must match the page shown.
  // The caller still places the buttons and greys the switch.
  xx_move_finish = page_1_offset;
  cnt = 1;
}

void paint_frame::advance_slide() {
  if (cnt >= 1) return;
  // From spd 0 the first step moves nothing and only gains speed. cnt reaches 1 on the eleventh
  // step, where the clamp cuts off the overshoot, and spd is left at about 0.075, so the next
  // slide starts faster.
  cnt = std::clamp(cnt + spd, 0.0, 1.0);
  offset = xx_move_start + (xx_move_finish - xx_move_start) * cnt;
  // Speeds up over the first half and slows down over the second.
  if (cnt < 0.5 + spd)
    spd += 0.025;
  else
    spd -= 0.025;
}

void paint_frame::on_step() {
  advance_slide();
  // Computed from the fixed xx_start instead of added to x, so repeated slides build up no drift.
  for (auto* b : w().all<paint_color>()) b->x = b->xx_start + offset;
}

void paint_frame::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  entity::on_draw();
  r.draw_sprite(spr_panel, 0, 886, y);
  // Drawn ahead of the show_dots test, so a panel without dots can still show it.
  draw_pixter_hint();
  if (!show_dots) return;
  const int off = spr_dot_off, on = spr_dot_on;
  r.draw_sprite(off, 0, 870, 518);
  r.draw_sprite(off, 0, 905, 518);
  // The new page's dot fades in as the panel moves.
  const double on_x = xx_move_finish == page_1_offset ? 905 : 870;
  r.draw_sprite_ext(on, 0, on_x, 518, 1, 1, 0, 0xFFFFFF, cnt);
}

// While the picture plays and its pixter still hides with a colour: a grey silhouette of the
// pixter with a question mark in the frame's corner.
void paint_frame::draw_pixter_hint() {
  auto& c = ctx(*this);
  if (w().current_screen() != rm_coloring || !pixter_hint) return;
  // Loaded when the hint is first drawn. Once pixter_col_ holds a sprite, the pictures stay those
  // of the scene current at that moment.
  if (pixter_col_ < 0) {
    const std::string k = std::to_string(pixter_get_type(c.gs.scene));
    corner_ = loadSprite(c, "coloring/corner.png", "spr_paint_corner");
    pixter_col_ = loadSprite(c, "pixters/cvetik_" + k + "_col.png", "spr_cvetik_col_" + k);
    pixter_line_ = loadSprite(c, "pixters/cvetik_" + k + ".png", "spr_cvetik_" + k);
    question_ = loadSprite(c, "pixters/question_mark.png", "spr_question_mark");
  }
  auto& r = c.gfx();
  r.draw_sprite(corner_, 0, 708, 529);
  const int previous = r.shader_current();
  r.shader_set(r.shader("shd_obFill"));
  r.set_uniform_f("v_fcol", 0.3f, 0.3f, 0.3f);
  r.draw_sprite_ext(pixter_col_, 0, 711, 530, 0.5, 0.5, 0, gfx::c_white, 1);
  r.draw_sprite_ext(pixter_line_, 0, 711, 530, 0.5, 0.5, 0, gfx::c_white, 1);
  // Restored before the question mark, which keeps its own colours instead of the grey fill.
  r.shader_set(previous);
  // At half scale a quarter of the sprite's height is half its drawn height: a line picture 120
  // high puts the mark at 547 - 30 = 517. A missing picture counts as height 0.
  const double line_h = r.sprite_exists(pixter_line_) ? r.sprite_height(pixter_line_) : 0;
  r.draw_sprite_ext(question_, 0, 711, 547 - line_h / 4, 0.5, 0.5, 0, gfx::c_white, 1);
}

void paint_frame::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["offset"] = offset;
  out["xx_move_start"] = xx_move_start;
  out["xx_move_finish"] = xx_move_finish;
  out["cnt"] = cnt;
  out["spd"] = spd;
}

}  // namespace px
