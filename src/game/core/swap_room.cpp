#include "game/core/swap_room.hpp"

#include "game/core/sprite_loader.hpp"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <numbers>

#include "game/core/easing.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

// While a transition runs, the renderer's automatic presentation is off and the newest
// transition composes the window instead.
void compose_newest(game_context& c) {
  auto transitions = c.w().all<swap_room>();
  if (!transitions.empty()) transitions.back()->compose();
}

void set_automatic_present(game_context& c, bool on) {
  c.automatic_present_on = on;
  if (!on) c.gfx().set_composer([&c] { compose_newest(c); });
  c.gfx().set_auto_present(on);
}

}  // namespace

void room_goto_ext(game_context& c, int target, int mode, int clear) {
  world& w = c.w();
  c.gs.room_pre = w.current_screen();
  c.gs.next_room = target;
  w.goto_screen(rm_swap);
  // A change requested during a transition replaces it; the old one would otherwise wait,
  // frozen, under the new one and show its stale photograph when that ends.
  for (auto* old : w.all<swap_room>()) w.destroy(*old);
  auto& s = w.create<swap_room>(0, 0, -1);
  s.clear = clear;
  s.type = mode;
  s.command(swap_room::cmd_start);
}

swap_frame plan_swap_frame(int type, double pos, bool has_photo, double window_w, double window_h,
                           double display_w, double display_h) {
  swap_frame f;
  const double dx = (window_w - display_w) / 2;
  const double dy = (window_h - display_h) / 2;
  pos = std::clamp(pos, 0.0, 1.0);
  f.draw_photo = has_photo;
  f.width = display_w;
  f.height = display_h;
  f.photo_y = f.live_y = dy;
  if (type != 1) {
    f.photo_x = f.live_x = dx;
    f.live_alpha = pos;
    f.blend_live = true;
    return f;
  }
  const double e = get_pos_easing_anim(2, pos);
  f.clear_black = true;
  f.blur = true;
  // sin(pi) is not exactly 0 in floating point; the ends must be sharp.
  f.blur_lvl = (e <= 0.0 || e >= 1.0) ? 0.0 : std::sin(e * std::numbers::pi) * 20.0;
  const double slide = e * display_w;
  f.photo_x = dx - slide;
  f.live_x = dx + display_w - slide;
  f.live_alpha = 1;
  f.blend_live = false;
  return f;
}

void swap_room::on_create() {
  persistent = true;
}

void swap_room::on_command(int n) {
  if (n != cmd_start) return;
  auto& c = ctx(*this);
  anim_sped = type == 1 ? 0.04 : 0.1;
  photo = c.transitions ? c.transitions->screen_to_sprite() : -1;
  pos = 0;
  set_automatic_present(c, false);
}

void begin_swap_screen(world& w) {
  auto transitions = w.all<swap_room>();
  if (transitions.empty() || transitions.back()->clear != 1) return;
  auto& c = ctx(w);
  c.find<sprite_release>().free_res(c);
#if defined(__GLIBC__)
  // The old screen's pictures and entities have just gone; their pages go back to the system
  // instead of staying resident in the heap's gaps.
  malloc_trim(0);
#endif
  // The next screen's pictures are read while the swap frame runs.
  prefetch_screen(c, c.gs.next_room);
}

void swap_room::on_screen_start() {
  if (draw_swap == 1) return;  // arrived on the target screen
  arm(0, 1);
}

void swap_room::on_timer(int n) {
  if (n != 0) return;
  draw_swap = 1;
  w().goto_screen(ctx(*this).gs.next_room);
}

void swap_room::on_end_step() {
  // A world that no renderer draws composes nothing itself; the transition still keeps its time.
  if (!w().hooks().compose) compose();
}

void swap_room::compose() {
  auto& c = ctx(*this);
  int ww = 0, wh = 0;
  double dw = c.gs.display_w, dh = c.gs.display_h;
  c.gfx().window_size(ww, wh);
  // The game image is the port; until the view is fitted it can differ from display_w/h.
  dw = c.gfx().port_width();
  dh = c.gfx().port_height();
  const bool has_photo = photo >= 0 && c.transitions && c.transitions->sprite_exists(photo);
  if (c.transitions) {
    c.transitions->compose(plan_swap_frame(type, pos, has_photo, ww, wh, dw, dh),
                           has_photo ? photo : -1);
  }
  if (draw_swap != 1) return;
  pos = std::min(1.0, pos + anim_sped);
  // Ten steps of 0.1 sum to 0.9999999999999999; the animation still ends on the tenth.
  if (pos > 1.0 - 1e-9) {
    pos = 1.0;
    finish();
  }
}

void swap_room::finish() {
  w().destroy(*this);
}

void swap_room::on_destroy() {
  auto& c = ctx(*this);
  if (photo >= 0 && c.transitions && c.transitions->sprite_exists(photo)) {
    c.transitions->delete_sprite(photo);
  }
  photo = -1;
  // Another transition may have started meanwhile; it keeps the window until it ends.
  if (w().all<swap_room>().empty()) set_automatic_present(c, true);
}

void swap_room::describe(nlohmann::json& out) const {
  out["type"] = type;
  out["clear"] = clear;
  out["pos"] = pos;
  out["draw_swap"] = draw_swap;
  out["anim_sped"] = anim_sped;
  out["photo"] = photo;
}

}  // namespace px
