/*
 * Turns the raw touches of a step into events on receivers and passes the back key to one entity.
 * Each step copies the presses and releases, handles the back key, delivers the touches and then
 * clears the raw events. A press goes to the receiver of smallest depth under it, whose mt_devId_p
 * then follows that touch until its release. While mt_freeze is set, only the clearing happens.
 */
#include "game/core/mtPool.hpp"

#include <cstdint>

#include "game/core/game_context.hpp"
#include "game/core/mtObj.hpp"

namespace px {
namespace {
constexpr int back_key_timer = 1;
// The back key is acted on in the next frame; a press while one waits is dropped.
constexpr int back_key_delay = 2;
constexpr int no_back_depth = 99999;
}  // namespace

handle back_key_target(const world& w) {
  handle best{};
  int best_depth = no_back_depth;
  for (entity* e : w.entities()) {
    // The smallest depth wins and the first entity keeps a tie. Depths of 99999 and more are never
    // chosen, and with no candidate the handle stays empty.
    if (e->track_back_key != 1 || e->depth >= best_depth) continue;
    best = e->self();
    best_depth = e->depth;
  }
  return best;
}

void mtPool::on_create() {
  persistent = true;
  mt_freeze = 0;
  obj = handle{};
}

void mtPool::on_begin_step() {
  auto* in = &ctx(*this).input();
  if (mt_freeze == 0) {
    for (int k = 0; k < max_touches; ++k) {
      const auto i = static_cast<std::size_t>(k);
      mt_left_pressed[i] = in->touch(k).pressed;
      mt_left_released[i] = in->touch(k).released;
    }
    back_key(*in);
    deliver_touches(*in);
  }
  // Frozen or not, nothing else sees the raw presses and releases.
  in->clear_touch_events();
}

void mtPool::back_key(input_state& in) {
  if (!in.key_pressed(key::back)) return;
  // Consumed before the timer is looked at, so a press that gets dropped does not linger for a
  // later step.
  in.consume_key(key::back);
  if (timer[back_key_timer] > 0) return;
  obj = back_key_target(w());
  arm(back_key_timer, back_key_delay);
}

void mtPool::on_timer(int n) {
  if (n != back_key_timer) return;
  // The target is kept as a handle because it may be gone by the time the timer fires; get() then
  // gives null and the press has no effect. obj is cleared first, so a handler finds no target
  // waiting.
  const handle target = obj;
  obj = handle{};
  if (entity* e = w().get(target)) e->on_back_key();
}

void mtPool::deliver_touches(const input_state& in) {
  std::array<double, max_touches> tx{}, ty{};
  for (int k = 0; k < max_touches; ++k) {
    const auto i = static_cast<std::size_t>(k);
    in.touch_layout(k, tx[i], ty[i]);
  }
  mtObj* pressed = nullptr;
  int pressed_touch = -1;
  // Larger than a 32-bit depth can be, so the first receiver hit always qualifies.
  std::int64_t best_depth = std::int64_t{1} << 32;
  // A receiver's handler may end receivers; the live check is repeated after every event.
  for (mtObj* r : w().all<mtObj>()) {
    if (!r->alive() || r->mt_enable != 1) continue;
    if (r->mt_global == 1) {
      // Global receivers hear of each touch without a hit test. When touches 0 and 1 go down
      // together, both are reported and mt_globalDevId ends as 1.
      for (int k = 0; k < max_touches && r->alive(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (mt_left_pressed[i]) {
          r->mt_globalDevId = k;
          r->mt_mouse_x = tx[i];
          r->mt_mouse_y = ty[i];
          r->on_mt_global_press();
        }
        if (mt_left_released[i] && r->alive()) {
          r->mt_mouse_x = tx[i];
          r->mt_mouse_y = ty[i];
          r->on_mt_global_release();
        }
        if (k == r->mt_globalDevId) {
          r->mt_mouse_x = tx[i];
          r->mt_mouse_y = ty[i];
        }
      }
    }
    for (int k = 0; k < max_touches && r->alive(); ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Hit tests only where a touch is held, pressed or released: most frames have none.
      const bool wanted = r->mt_devId_p == k || mt_left_pressed[i] || mt_left_released[i];
      if (!wanted) continue;
      const bool on = r->mt_hit(tx[i], ty[i]);
      if (r->mt_devId_p == k) {
        r->mt_mouse_xprev = r->mt_mouse_x;
        r->mt_mouse_yprev = r->mt_mouse_y;
        r->mt_mouse_x = tx[i];
        r->mt_mouse_y = ty[i];
        r->mt_over = on ? 1 : 0;
      }
      // Only remembered here, since a receiver later in the loop may lie in front. The strict
      // comparison leaves a tie with the earlier one.
      if (mt_left_pressed[i] && on && r->depth < best_depth) {
        pressed = r;
        pressed_touch = k;
        best_depth = r->depth;
      }
      if (mt_left_released[i] && r->mt_devId_p == k) {
        // Letting go outside the picture skips on_mt_release but still sends the global release,
        // so a control can undo its pressed look.
        if (on) r->on_mt_release();
        if (r->alive()) r->on_mt_global_release();
        r->mt_over = 0;
        r->mt_devId_p = -1;
      }
    }
  }
  // A handler in the loop may have ended the winner. In that case the press is lost and does not
  // pass to the receiver behind it.
  if (pressed && pressed->alive()) {
    const auto i = static_cast<std::size_t>(pressed_touch);
    pressed->mt_devId_p = pressed_touch;
    pressed->mt_mouse_xprev = pressed->mt_mouse_x;
    pressed->mt_mouse_yprev = pressed->mt_mouse_y;
    pressed->mt_mouse_x = tx[i];
    pressed->mt_mouse_y = ty[i];
    pressed->mt_over = 1;
    pressed->on_mt_press();
  }
}

void mtPool::describe(nlohmann::json& out) const {
  out["mt_freeze"] = mt_freeze;
  out["obj"] = obj.id;
  out["back_key_waiting"] = timer[back_key_timer] > 0 ? 1 : 0;
}

}  // namespace px
