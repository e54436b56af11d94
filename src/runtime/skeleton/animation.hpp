#pragma once
// Applying animations to a pose, and the per-instance play state.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/skeleton/skeleton_pose.hpp"

namespace px::skel {

// y at fraction x (0..1) of a key's span for this curve.
float curve_value(const curve& c, float x);

// Poses bones from the setup pose with the animation at `time` (seconds); slots and draw
// order change only where the animation has keys at or before `time`.
void apply_animation(const animation_data& anim, float time, skeleton_pose& pose);

struct animation_notice {
  enum class kind { end, event } what = kind::end;
  const animation_data* animation = nullptr;
  const event_key* event = nullptr;  // for events
  const std::string& event_name(const skeleton_data& d) const { return d.events[event->event].name; }
};

class animation_state {
 public:
  static constexpr double frames_per_second = 60.0;

  explicit animation_state(std::shared_ptr<const skeleton_data> data) : data_(std::move(data)) {}

  // From its first frame; false (and nothing changes) for an unknown name.
  bool set_animation(std::string_view name, bool loop = true);
  const animation_data* animation() const { return anim_; }
  std::string_view animation_name() const { return anim_ ? std::string_view(anim_->name) : ""; }
  bool loop() const { return loop_; }

  // Frames of the game per game frame: 1 running, 0 standing still.
  void set_speed(double speed) { speed_ = speed; }
  double speed() const { return speed_; }

  // The play position in game frames (seconds × 60); setting it fires nothing.
  double frame() const { return frame_; }
  void set_frame(double frame);
  double frame_count() const { return frame_count_; }

  // One game frame at the current speed.
  void step(std::vector<animation_notice>& out) { advance(speed_, out); }
  // Moves the position by `frames` whatever the speed, firing the events passed and an end
  // each time the end is reached.
  void advance(double frames, std::vector<animation_notice>& out);

  void apply(skeleton_pose& pose) const;

 private:
  // Events with from < frame <= to (from itself too when `include_from`).
  void fire_events(double from, double to, bool include_from,
                   std::vector<animation_notice>& out) const;

  std::shared_ptr<const skeleton_data> data_;
  const animation_data* anim_ = nullptr;
  bool loop_ = true;
  bool ended_ = false;
  bool fresh_ = false;  // nothing played since set_animation: events on frame 0 still due
  double speed_ = 1;
  double frame_ = 0;
  double frame_count_ = 0;
};

}  // namespace px::skel
