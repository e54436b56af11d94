/*
 * Moves a row of thumbnails by drag, fling, tap, arrow or mouse wheel and makes the entry that
 * comes to rest in the centre the selected one. The shared state is offset, from which the
 * thumbnails are placed and the nearest slot is found, and scroll_spd, the speed of the glide. A
 * drag sets the speed afresh each step, while a release, tap, arrow or wheel notch goes through
 * snap, which chooses a speed that ends on a slot. on_step runs the glide, and reset_preview then
 * stores the selection and starts the preview's wipe.
 */
#include "game/menu/menu_mini_mask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/menu/menu_btn_next.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/menu/menu_preview.hpp"
#include "game/ui/dialogs.hpp"

namespace px {
namespace {
constexpr int frames_per_second = 60;
constexpr int release_hint_frames = 12 * frames_per_second;

int sign(int v) {
  return (v > 0) - (v < 0);
}

strip_owner* owner_of(const menu_mini_mask& m) {
  return dynamic_cast<strip_owner*>(m.w().get(m.owner));
}
}  // namespace

int menu_mini_mask::nearest_slot(int offset) {
  // Half-way between two slots goes away from zero.
  return static_cast<int>(std::lround(static_cast<double>(offset) / slot));
}

void menu_mini_mask::on_create() {
  auto& gs = ctx(*this).gs;
  // The strip opens on the stored selection, and pr_offset starts on the same slot so that the
  // first step plays no tick.
  offset = slot * (circular ? gs.scene_n : gs.scenarios_n);
  pr_offset = offset / slot;
  md = scroll_spd = select = 0;
  start_pos = 0;
  max_offset = 0;
}

// There is no lower limit: a touch anywhere below the strip's top edge counts.
bool menu_mini_mask::mt_hit(double px, double py) const {
  const auto& gs = ctx(*this).gs;
  return px >= gs.view_x && px <= gs.view_x + gs.game_width && py >= y;
}

void menu_mini_mask::on_mt_press() {
  // Also catches a gliding strip: while md is 1, on_step replaces the speed with the finger's own
  // movement.
  md = 1;
  prev_x = start_pos = mt_mouse_x;
  select = 1;
  if (auto* o = owner_of(*this)) o->hint_cancel();
}

void menu_mini_mask::on_mt_global_release() {
  // Releases of touches that did not start here, or that release_at has already handled, find md
  // at 0 and do nothing.
  if (md == 1) release_at(mt_mouse_x);
}

void menu_mini_mask::place_thumbnails() {
  for (auto* m : w().all<menu_mini>()) {
    // Counted from xstart and not from the last position, so repeated calls cannot drift.
    m->x = m->xstart - offset;
    if (m->wrap_length > 0) m->on_end_step();
  }
}

void menu_mini_mask::clamp_bounded() {
  if (offset <= 0) {
    offset = 0;
    // A speed of 1 is left on purpose: the next step's friction turns its sign, which is the
    // branch that selects the entry. With 0 on_step would skip the glide block and the selection
    // would stay behind.
    scroll_spd = sign(scroll_spd);
  } else if (offset >= max_offset) {
    offset = max_offset;
    scroll_spd = sign(scroll_spd);
  }
}

// The mouse wheel turns the strip like a fling: a notch towards the user glides to the next
// slot, one away from the user to the previous one, and the glide ends on the slot exactly.
void menu_mini_mask::take_wheel() {
  auto& in = ctx(*this).input();
  if (in.wheel() == 0) return;
  const double turned = in.wheel();
  // Taken before the checks, so turns made during a drag, a dialog or a button's press are dropped
  // and do not build up in wheel_left.
  in.consume_wheel();
  if (md == 1 || dialog_open(w()) || any_button_frozen(w())) return;
  wheel_left += turned;
  const int notches = static_cast<int>(wheel_left);  // whole notches; a touchpad's parts add up
  if (notches == 0) return;
  wheel_left -= notches;
  // Where the glide under way would land, then that many slots on.
  const int t_now = scroll_spd / 2;
  // A glide at speed 2t has t * (t - 1) units left: at 32, t is 16 and 30 + 28 + ... + 2 = 240
  // remain. Counting from the landing slot lets quick notches add up.
  const int landing = nearest_slot(offset + sign(t_now) * std::abs(t_now) * (std::abs(t_now) - 1));
  int target = landing - std::clamp(notches, -3, 3);
  if (!circular) target = std::clamp(target, 0, max_offset / slot);
  const int d = target * slot - offset;
  if (d == 0) return;
  int t = 1;
  while (t * (t - 1) < std::abs(d)) ++t;
  t *= sign(d);
  snap(t, sign(t) * std::abs(t) * (std::abs(t) - 1));
  if (auto* o = owner_of(*this)) o->hint_arm(release_hint_frames);
}

void menu_mini_mask::on_step() {
  take_wheel();
  if (md == 1) {
    const double tx = mt_mouse_x;
    scroll_spd = static_cast<int>(std::lround(prev_x.value_or(tx) - tx));
    if (!circular && ((offset <= 0 && scroll_spd < 0) || (offset >= max_offset && scroll_spd > 0)))
      scroll_spd = 0;
    prev_x = tx;
    // More than 10 units from the start turns the tap into a drag for good, even if the finger
    // comes back.
    if (select == 1 && std::abs(tx - start_pos) > 10) select = 0;
  }
  if (scroll_spd != 0) {
    const int s = sign(scroll_spd);
    scroll_spd -= 2 * s;
    // Selects early, when the speed falls to 20: 20 + 18 + ... + 2 = 110 units remain, less than
    // half a slot, so the nearest slot is already the landing one. Shorter glides never pass this
    // speed and select at rest below.
    if (md == 0 && std::abs(scroll_spd) > 18 && std::abs(scroll_spd) <= 20) reset_preview(s);
    if (sign(scroll_spd) != s) {
      if (md == 0) reset_preview(s);
      scroll_spd = 0;
    } else {
      offset += scroll_spd;
      if (circular && max_offset > 0) {
        // Keeps offset from 0 up to but not including max_offset; one correction is enough while a
        // step is shorter than the circle.
        if (offset < 0) offset += max_offset;
        if (offset >= max_offset) offset -= max_offset;
      } else if (!circular) {
        clamp_bounded();
      }
      place_thumbnails();
    }
  }
  int n = nearest_slot(offset);
  // The end of the circle is its first slot: with max_offset 1000, offset 900 rounds to slot 4,
  // which is slot 0.
  if (circular && n * slot == max_offset) n = 0;
  if (n != pr_offset) {
    pr_offset = n;
    ctx(*this).effects().snd(cue::tick);
  }
}

void menu_mini_mask::take_arrows(const std::array<menu_btn_next*, 2>& arrows) {
  for (auto* arrow : arrows) {
    arrow->strip = self();
    arrow->action = {self(), arrow->mode > 0 ? cmd_bring_before : cmd_bring_after};
  }
}

void menu_mini_mask::on_command(int n) {
  // An arrow acts as a tap one slot beside the centre, so it shares the tap's rounding and glide.
  if (n == cmd_bring_before) tap_at(centre_x - slot);
  if (n == cmd_bring_after) tap_at(centre_x + slot);
}

void menu_mini_mask::tap_at(double touch_x) {
  scroll_spd = 0;
  const int d = static_cast<int>(std::lround(touch_x - centre_x));
  // d to the nearest slot, halves away from zero (div truncates toward zero).
  const int ds = ((d + (slot / 2) * sign(d)) / slot) * slot;
  // The smallest frame count whose travel covers the distance. A touch at 700 is 188 from the
  // centre, so ds is 250 and k is 17 (17 * 16 = 272); snap then removes the excess.
  int t0 = 0;
  if (ds != 0) {
    int k = 1;
    while (k * (k - 1) < std::abs(ds)) ++k;
    t0 = k * sign(ds);
  }
  snap(t0, sign(t0) * std::abs(t0) * (std::abs(t0) - 1));
}

void menu_mini_mask::release_at(double touch_x) {
  md = 0;
  if (select == 1) {
    auto* preview = w().get_as<menu_preview>(this->preview);
    // Only a still tap on the thumbnail already selected is passed on to open it; a tap elsewhere
    // just scrolls there.
    if (preview && prev_x && std::abs(*prev_x - touch_x) < 10 && !any_button_frozen(w())) {
      const auto& gs = ctx(*this).gs;
      const int selected = circular ? gs.scene_n : gs.scenarios_n;
      for (auto* m : w().all<menu_mini>()) {
        if (m->numb == selected && m->contains(touch_x, mt_mouse_y)) {
          preview->forward_tap(touch_x, mt_mouse_y);
          break;
        }
      }
    }
    // The story screen: a closed page says why it does not open.
    if (!circular) {
      for (auto* m : w().all<menu_mini>()) {
        const bool on_it = std::abs(touch_x - m->x) <= 122 && std::abs(mt_mouse_y - m->y) <= 77;
        if (m->sc_lock == 1 && on_it) ctx(*this).voices().play("coloring_sc_locked_1", 0);
      }
    }
    tap_at(touch_x);
  } else {
    int v = scroll_spd;
    // The limit gives t0 = 45 and a travel of 45 * 44 = 1980, just under eight slots.
    if (v > 90) v = 90;
    if (v < -90) v = -90;
    int t0 = v / 2;
    // From a slot, t0 = 11 travels 110 and falls back, while 12 travels 132 and reaches the next
    // one.
    int d0 = sign(t0) * std::abs(t0) * (std::abs(t0) - 1);
    // Too weak to reach another slot: snap back.
    if (nearest_slot(offset + d0) == nearest_slot(offset)) t0 = d0 = 0;
    snap(t0, d0);
  }
  if (auto* o = owner_of(*this)) o->hint_arm(release_hint_frames);
}

// Expects d0 to be the travel of t0 frames, with the same sign. It tries neighbouring frame counts
// until the landing error stops shrinking, jumps by that error and leaves the rest to on_step.
// From offset 0 with t0 = 17 and d0 = 272 the error is 22, then -10 at 16 frames and -40 at 15; so
// offset jumps to 10 and 16 frames add the remaining 240.
void menu_mini_mask::snap(int t0, int d0) {
  int r = (offset + d0) % slot;  // truncated: takes the sign of offset + d0
  if (r > slot / 2) r -= slot;
  if (r < -slot / 2) r += slot;
  const int rs = sign(r);
  // 1 shortens the travel and -1 lengthens it. From a standstill it can only grow, away from the
  // sign of r.
  const int dir = t0 == 0 ? -1 : rs * sign(t0);
  int best = slot, best_t = t0, t = t0;
  // Each pass changes the travel by one frame; r stays the distance from that landing point
  // to the target. An equal distance keeps searching.
  while (std::abs(best) >= std::abs(r) && best != 0) {
    best = r;
    best_t = t;
    if (dir > 0) {
      t -= rs;
      r -= 2 * t * dir;
    } else {
      r -= 2 * t * dir;
      t -= rs;
    }
  }
  offset -= best;
  place_thumbnails();
  scroll_spd = 2 * best_t;
  // No glide will follow to make the selection, so it is made here.
  if (scroll_spd == 0) reset_preview(+1);
}

void menu_mini_mask::reset_preview(int direction) {
  auto& gs = ctx(*this).gs;
  int n = nearest_slot(offset);
  auto* preview = w().get_as<menu_preview>(this->preview);
  if (circular) {
    const int entries = static_cast<int>(gs.alive_col.size());
    if (entries == 0) return;
    if (n < 0) n += entries;
    if (n >= entries) n -= entries;
    // An unchanged selection returns early, so the two calls of one glide start a single wipe.
    if (n == gs.scene_n) return;
    gs.scene_n = n;
    gs.scene = gs.alive_col[static_cast<std::size_t>(n)];
    for (auto* m : w().all<menu_mini>()) {
      if (m->numb != n) continue;
      // The picture may have been left for later, so it must be loaded before its sprite index is
      // read.
      m->ensure_image();
      if (preview) {
        preview->set_frame(is_story(gs.scene));
        preview->show(m->sprite_index, direction);
      }
      break;
    }
  } else {
    if (n == gs.scenarios_n) return;
    gs.scenarios_n = n;
    for (auto* m : w().all<menu_mini>())
      if (m->numb == n && preview) preview->show(m->sprite_index, direction);
  }
}

void menu_mini_mask::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["offset"] = offset;
  out["max_offset"] = max_offset;
  out["scroll_spd"] = scroll_spd;
  out["md"] = md;
  out["select"] = select;
  out["pr_offset"] = pr_offset;
  out["circular"] = circular;
}

}  // namespace px
