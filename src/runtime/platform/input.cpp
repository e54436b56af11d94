/*
 * Turns queued raw events into the touch, key and wheel state of one frame, and converts points
 * between window pixels and layout units. push() adds to the queue under the mutex; begin_frame()
 * takes the whole queue and applies it in order of arrival. The other methods read the resulting
 * state without a lock, so they belong on the thread that calls begin_frame().
 */
#include "runtime/platform/input.hpp"

namespace px {

void view_mapping::to_layout(double wx, double wy, double& lx, double& ly) const {
  const double dx = (window_w - port_w) / 2;
  const double dy = (window_h - port_h) / 2;
  // With a 1224 pixel window, a 1024 pixel image and a 1024 unit view at 0, dx is 100 and wx 612
  // gives 512. Points in the margin are not clamped and land outside the view.
  lx = port_w > 0 ? view_x + (wx - dx) * view_w / port_w : view_x;
  ly = port_h > 0 ? view_y + (wy - dy) * view_h / port_h : view_y;
}

void view_mapping::to_window(double lx, double ly, double& wx, double& wy) const {
  const double dx = (window_w - port_w) / 2;
  const double dy = (window_h - port_h) / 2;
  wx = view_w > 0 ? dx + (lx - view_x) * port_w / view_w : dx;
  wy = view_h > 0 ? dy + (ly - view_y) * port_h / view_h : dy;
}

void input_state::push(const input_event& e) {
  std::lock_guard lock(mutex_);
  queue_.push_back(e);
}

bool input_state::stirred() const {
  if (had_events_) return true;
  for (const auto& t : touches_) {
    if (t.down) return true;
  }
  for (bool k : keys_) {
    if (k) return true;
  }
  return false;
}

void input_state::begin_frame() {
  std::vector<input_event> events;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short; an event pushed after this waits for the next frame.
    events.swap(queue_);
  }
  for (auto& t : touches_) t.pressed = t.released = false;
  keys_pressed_.fill(false);
  wheel_ = 0;
  had_events_ = !events.empty();
  for (const auto& e : events) {
    using k = input_event::kind;
    if (e.type == k::wheel) {
      wheel_ += e.y;
      continue;
    }
    if (e.type == k::key_down || e.type == k::key_up) {
      if (e.index < 0 || e.index >= key_count) continue;
      const auto i = static_cast<std::size_t>(e.index);
      if (e.type == k::key_down) {
        // A repeated key_down is no new press, and a tap that ends within the frame still leaves
        // its press flag set.
        if (!keys_[i]) keys_pressed_[i] = true;
        keys_[i] = true;
      } else {
        keys_[i] = false;
      }
      continue;
    }
    if (e.index < 0 || e.index >= max_touches) continue;
    auto& t = touches_[static_cast<std::size_t>(e.index)];
    switch (e.type) {
      case k::touch_down:
        if (!t.down) t.pressed = true;
        t.down = true;
        t.x = e.x;
        t.y = e.y;
        break;
      case k::touch_move:
        t.x = e.x;
        t.y = e.y;
        break;
      case k::touch_up:
        if (t.down) t.released = true;
        t.down = false;
        break;
      default:
        break;
    }
  }
}

void input_state::touch_layout(int i, double& lx, double& ly) const {
  const auto& t = touch(i);
  mapping_.to_layout(t.x, t.y, lx, ly);
}

void input_state::clear() {
  for (auto& t : touches_) t = touch_point{};
  keys_.fill(false);
  keys_pressed_.fill(false);
  wheel_ = 0;
}

}  // namespace px
