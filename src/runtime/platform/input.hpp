#pragma once
// Touch points and keys as the frame loop sees them. The platform (SDL events) and the
// automation script feed the same queue of raw events; begin_frame() applies them.
#include <array>
#include <mutex>
#include <vector>

namespace px {

inline constexpr int max_touches = 5;

// close: the window's close button or Alt+F4, which the game answers like the back key.
enum class key { back, end, enter, space, ctrl, up, down, page_up, page_down, close };
inline constexpr int key_count = 10;

struct touch_point {
  bool down = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  double x = 0, y = 0;    // window pixels
};

struct input_event {
  enum class kind { touch_down, touch_move, touch_up, key_down, key_up, wheel } type;
  int index = 0;  // touch point 0..4, or the key
  double x = 0, y = 0;  // wheel: y notches, positive away from the user (up the page)
};

// Maps window pixels to layout units: the game image (display_w x display_h) is centred in
// the window and shows the view rectangle (view_x, view_y, game_width, game_height).
struct view_mapping {
  double window_w = 1024, window_h = 575;
  double port_w = 1024, port_h = 575;
  double view_x = 0, view_y = 0, view_w = 1024, view_h = 575;

  void to_layout(double wx, double wy, double& lx, double& ly) const;
  void to_window(double lx, double ly, double& wx, double& wy) const;
};

class input_state {
 public:
  // Thread-safe; applied at the next begin_frame().
  void push(const input_event& e);
  // Applies queued events: pressed / released flags describe this frame only.
  void begin_frame();
  // Something came in this frame, or a finger or key is held: the picture may follow it.
  bool stirred() const;

  const touch_point& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  // Position of a touch point in layout units.
  void touch_layout(int i, double& lx, double& ly) const;
  bool key_down(key k) const { return keys_[static_cast<std::size_t>(k)]; }
  bool key_pressed(key k) const { return keys_pressed_[static_cast<std::size_t>(k)]; }
  // The mouse wheel's notches this frame, positive away from the user.
  double wheel() const { return wheel_; }
  // This frame's wheel is taken: nobody else sees it.
  void consume_wheel() { wheel_ = 0; }
  // Forgets every held touch and key (the freeze of the touch pool, the mouse reset).
  void clear();
  // This frame's key press is taken: nobody else sees it.
  void consume_key(key k) { keys_pressed_[static_cast<std::size_t>(k)] = false; }
  // Forgets this frame's touch presses and releases (held points and positions stay), once
  // the touch pool has handed them out.
  void clear_touch_events() {
    for (auto& t : touches_) t.pressed = t.released = false;
  }

  view_mapping& mapping() { return mapping_; }
  const view_mapping& mapping() const { return mapping_; }

 private:
  std::mutex mutex_;
  std::vector<input_event> queue_;
  std::array<touch_point, max_touches> touches_{};
  std::array<bool, key_count> keys_{};
  std::array<bool, key_count> keys_pressed_{};
  double wheel_ = 0;
  bool had_events_ = false;
  view_mapping mapping_;
};

}  // namespace px
