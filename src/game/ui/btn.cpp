/*
 * Plays a tap as a short squeeze and runs the button's action only when the squeeze is over.
 * on_mt_press stores the scales and starts btn_pos, on_step moves it to 1 and sends cmd_action,
 * and on_command hands that to on_action. The back key skips the squeeze and sends the command
 * directly. Buttons share a block through mt_enable: a press sets it to 0 on the others, and the
 * squeeze's end or a button's destruction sets it back to 1.
 */
#include "game/ui/btn.hpp"

#include <algorithm>
#include <cmath>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
void enable_all_buttons(world& w, int enable) {
  for (auto* b : w.all<btn>()) b->mt_enable = enable;
}
}  // namespace

bool transition_in_progress(const world& w) {
  return w.first<swap_room>() != nullptr;
}

void align_ui(entity& e, int type) {
  if (type != 0) return;
  // Only a corner button follows the visible corner; one laid out with the screen's frames
  // (the parents' switches) stays with them.
  constexpr double corner = 150;
  if (e.xstart > corner || e.ystart > corner) return;
  const auto& gs = ctx(e).gs;
  e.x = gs.view_x + e.xstart;
  e.y = gs.view_y + e.ystart;
}

void btn::on_create() {
  image_speed = 0;
}

void btn::on_mt_press() {
  // While the squeeze runs the scales must not be captured again, or the button would end up
  // smaller than it began.
  if (btn_frozen == 1) return;
  if (btn_pos == 0) {
    if (btn_sfx == 1) ctx(*this).effects().snd(cue::click);
    if (btn_sfx == 2) ctx(*this).effects().snd(cue::click_alt);
    btn_pos = btn_delta_pos;
    btn_start_x_scale = image_xscale;
    btn_start_y_scale = image_yscale;
    btn_end_x_scale = image_xscale * 0.95;
    btn_end_y_scale = image_yscale * 0.95;
    btn_frozen = 1;
  }
  for (auto* b : w().all<btn>()) {
    if (b != this) b->mt_enable = 0;
  }
}

void btn::on_step() {
  if (btn_pos == 0) return;
  btn_pos = std::min(btn_pos + btn_delta_pos, 1.0);
  // c falls from 1 to 0 and climbs back: at btn_pos 0.2 it is 0.6 and the scale is 98 % of the
  // start, at 0.5 it is 0 and the scale 95 %.
  const double c = std::abs(2 * btn_pos - 1);
  image_xscale = btn_end_x_scale + (btn_start_x_scale - btn_end_x_scale) * c;
  image_yscale = btn_end_y_scale + (btn_start_y_scale - btn_end_y_scale) * c;
  // Float steps of 0.1 reach 1 on the ninth frame only with a little slack.
  if (btn_pos >= 1 - 1e-9) {
    btn_pos = 0;
    image_xscale = btn_start_x_scale;
    image_yscale = btn_start_y_scale;
    // Unblock before the command: the action may change which buttons are enabled, and unblocking
    // afterwards would overwrite that.
    enable_all_buttons(w(), 1);
    btn_frozen = 0;
    command(cmd_action);
  }
}

void btn::on_screen_start() {
  if (btn_auto_align == 1) align_ui(*this, btn_align_type);
}

void btn::on_view_change(double, double) {
  if (btn_auto_align == 1) align_ui(*this, btn_align_type);
}

void btn::on_draw() {
  auto& r = ctx(*this).gfx();
  if (sprite_index != no_sprite && r.sprite_exists(sprite_index)) entity::on_draw();
  if (spr >= 0 && r.sprite_exists(spr))
    r.draw_sprite_ext(spr, 0, x, y, image_xscale, image_yscale, image_angle, image_blend,
                      image_alpha);
}

void btn::draw_button(bool greyed) {
  if (!greyed) {
    // Qualified, so an on_draw override that calls draw_button does not recurse.
    btn::on_draw();
    return;
  }
  auto& r = ctx(*this).gfx();
  const int previous = r.shader_current();
  r.shader_set(r.shader("shd_desaturateL"));
  btn::on_draw();
  r.shader_set(previous);
}

void btn::on_destroy() {
  // A button destroyed in mid-squeeze does not reach the end of on_step, so the others are
  // released here.
  enable_all_buttons(w(), 1);
}

void btn::on_command(int n) {
  if (n == cmd_action) on_action();
}

bool btn::back_key_action() {
  if (transition_in_progress(w())) return true;
  command(cmd_action);
  return true;
}

void btn::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["btn_pos"] = btn_pos;
  out["btn_frozen"] = btn_frozen;
  out["btn_sfx"] = btn_sfx;
  out["btn_auto_align"] = btn_auto_align;
  out["image_xscale"] = image_xscale;
}

}  // namespace px
