#pragma once
// One shown skeleton: a pose and its animation state over shared data. This is what a
// skeleton sprite of the game holds.
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/skeleton/animation.hpp"

namespace px::skel {

class skeleton_instance {
 public:
  explicit skeleton_instance(std::shared_ptr<const skeleton_data> data)
      : pose_(data), state_(data) {}

  skeleton_pose& pose() { return pose_; }
  const skeleton_pose& pose() const { return pose_; }
  animation_state& state() { return state_; }
  const animation_state& state() const { return state_; }

  // Sets an animation from its first frame and poses it; false for an unknown name.
  bool set_animation(std::string_view name, bool loop = true) {
    if (!state_.set_animation(name, loop)) return false;
    refresh();
    return true;
  }
  void set_speed(double speed) { state_.set_speed(speed); }
  double speed() const { return state_.speed(); }
  double frame() const { return state_.frame(); }
  void set_frame(double frame) {
    state_.set_frame(frame);
    refresh();
  }

  // One game frame at the current speed; notices() then lists what happened in it.
  void step() {
    notices_.clear();
    state_.step(notices_);
    refresh();
  }
  // Moves by `frames` whatever the speed (also collects notices).
  void advance(double frames) {
    notices_.clear();
    state_.advance(frames, notices_);
    refresh();
  }
  const std::vector<animation_notice>& notices() const { return notices_; }

  // Poses the bones for the current play position (after run-time changes too).
  void refresh() { state_.apply(pose_); }

  std::optional<box> collision_box(const placement& at) const { return pose_.collision_box(at); }

 private:
  skeleton_pose pose_;
  animation_state state_;
  std::vector<animation_notice> notices_;
};

}  // namespace px::skel
