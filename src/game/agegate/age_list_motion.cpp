/*
 * Moves the list by whole pixels and makes a glide stop on a row. press() marks the start, step()
 * follows the finger or slows the glide, and release() plans a glide and hands it to snap(). Speed
 * falls by 2 a frame, so a glide's length is known when it starts, and snap() can correct the
 * offset then instead of at the end.
 */
#include "game/agegate/age_list_motion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace px {
namespace {
int sign(int v) {
  return (v > 0) - (v < 0);
}
int row_of(int offset) {
  return static_cast<int>(std::lround(static_cast<double>(offset) / age_list_motion::space));
}
}  // namespace

// Speed 18 (t = 9) moves 16, 14 and so on down to 2, which adds up to 72, or 9 * 8.
int glide_length(int t) {
  return t * (std::abs(t) - 1);
}

void age_list_motion::place(int row) {
  age = std::clamp(row, 0, total_years);
  offset = space * age;
  scroll_speed = 0;
}

void age_list_motion::press(int x, int y) {
  md = true;
  scroll = false;
  prev_y = start_y = y;
  start_x = x;
}

void age_list_motion::step(int touch_x, int touch_y) {
  if (md) {
    // A finger 5 pixels higher gives speed 10, and the slowing below leaves a shift of 8.
    scroll_speed = 2 * (prev_y - touch_y);
    if ((offset <= 0 && scroll_speed < 0) || (offset >= bound() && scroll_speed > 0))
      scroll_speed = 0;
    prev_y = touch_y;
    if (std::hypot(touch_x - start_x, touch_y - start_y) > drag_slop) scroll = true;
  }
  if (scroll_speed != 0) {
    const int slower = scroll_speed - 2 * sign(scroll_speed);
    if (slower == 0 || sign(slower) != sign(scroll_speed)) {
      scroll_speed = 0;
    } else {
      scroll_speed = slower;
      offset += slower;
      // Past an end: rest on it; speed 1 stops the list on the next frame.
      if ((offset < 0 && slower < 0) || (offset > bound() && slower > 0)) {
        offset = std::clamp(offset, 0, bound());
        scroll_speed = sign(slower);
      }
    }
  }
  if (scroll_speed == 0 && !md) offset = std::clamp(offset, 0, bound());
  age = std::clamp(row_of(offset), 0, total_years);
}

void age_list_motion::release(int rel_y) {
  if (!md) return;
  md = false;
  if (scroll) {
    scroll = false;
    const int speed = std::clamp(scroll_speed, -max_release_speed, max_release_speed);
    int t = speed / 2;
    int d = glide_length(t);
    // Offset 810 with t = 4 would end at 822, still row 10, so the glide is dropped and the list
    // settles on that row.
    if (row_of(offset + d) == row_of(offset)) d = t = 0;
    snap(d, t);
    return;
  }
  // A tap: glide the tapped row to the centre.
  const int s = (rel_y + space / 2 * sign(rel_y)) / space * space;
  int d = 0, t = 0;
  while (std::abs(d) < std::abs(s)) {
    d += 2 * t;
    t += sign(s);
  }
  snap(d, t);
  snap(d, t);
}

// At offset 800, d = 90 and t = 10 leave r = 10; t = 9 gives r = -8 and t = 8 gives -24. So -8
// wins, the offset becomes 808, and 72 pixels later it rests on 880, row 11.
void age_list_motion::snap(int d, int t) {
  int r = (offset + d) % space;
  if (r > space / 2) r -= space;
  const int g = sign(r);
  const bool shorten = t != 0 && g * sign(t) > 0;
  int best = space, best_t = t;
  // |r| first falls, then grows: stop at its smallest.
  for (int guard = 0; std::abs(best) >= std::abs(r) && best != 0 && guard < 10000; ++guard) {
    best = r;
    best_t = t;
    if (shorten) {
      t -= g;
      r -= 2 * t;
    } else {
      r += 2 * t;
      t -= g;
    }
  }
  offset -= best;
  scroll_speed = 2 * best_t;
}

}  // namespace px
