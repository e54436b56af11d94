/*
 * Samples keyed timelines into a skeleton pose and keeps the play position that picks the time to
 * sample. Positions count frames, 60 to the second, while key times are seconds, so both
 * directions need converting. Advancing moves the position and collects notices without touching a
 * pose; applying poses at the current position without moving it.
 */
#include "runtime/skeleton/animation.hpp"

#include <algorithm>
#include <cmath>

namespace px::skel {
namespace {

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1, so only the two middle control
// values are passed in.
float bezier(float p1, float p2, float t) {
  const float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// Index of the last key at or before `t`, or -1 before the first key.
int key_at(const std::vector<float>& times, float t) {
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  return int(it - times.begin()) - 1;
}

// The interpolated values of a timeline at `t`; false before its first key.
bool sample(const keyed_values& k, float t, float* out, bool angles = false) {
  const int i = key_at(k.times, t);
  if (i < 0) return false;
  const std::size_t w = std::size_t(k.width);
  const float* v0 = &k.values[std::size_t(i) * w];
  // The last key holds its value, as there is no later one to blend towards. Stopping here also
  // keeps v1 from pointing past the values.
  if (i + 1 >= int(k.times.size()) || k.curves[std::size_t(i)].type == curve_type::stepped) {
    std::copy(v0, v0 + w, out);
    return true;
  }
  const float* v1 = v0 + w;
  const float span = k.times[std::size_t(i) + 1] - k.times[std::size_t(i)];
  // A zero span takes the later key's values instead of dividing by zero.
  const float y = span > 0 ? curve_value(k.curves[std::size_t(i)], (t - k.times[std::size_t(i)]) / span) : 1.f;
  for (std::size_t j = 0; j < w; ++j) {
    float d = v1[j] - v0[j];
    // From 350 to 10 degrees d is -340, which rounds to -1 turn and becomes +20, so the bone goes
    // on through 360 instead of spinning back.
    if (angles) d -= 360.f * std::round(d / 360.f);  // the short way round
    out[j] = v0[j] + d * y;
  }
  return true;
}

std::uint8_t to_byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

float curve_value(const curve& c, float x) {
  switch (c.type) {
    case curve_type::linear:
      return x;
    case curve_type::stepped:
      return 0;
    case curve_type::bezier:
      break;
  }
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // x(t) rises monotonically since both control x values lie in 0..1: bisect for t.
  float lo = 0, hi = 1;
  // Thirty halvings bring the interval below what a float near 1 can tell apart.
  for (int i = 0; i < 30; ++i) {
    const float mid = (lo + hi) / 2;
    if (bezier(c.cx1, c.cx2, mid) < x) lo = mid;
    else hi = mid;
  }
  return bezier(c.cy1, c.cy2, (lo + hi) / 2);
}

void apply_animation(const animation_data& anim, float time, skeleton_pose& pose) {
  pose.set_bones_to_setup_pose();
  const auto& data = pose.data();
  auto& bones = pose.bones();
  for (const auto& t : anim.bones) {
    // Sampling writes as many numbers as the timeline's width, so a bone timeline must not be
    // wider than 2.
    float v[2];
    const bool angle = t.property == bone_property::rotate;
    if (!sample(t.keys, time, v, angle)) continue;
    auto& b = bones[std::size_t(t.bone)];
    const auto& setup = data.bones[std::size_t(t.bone)];
    switch (t.property) {
      case bone_property::rotate:
        // Keys are relative to the setup pose: setup 30 with key 15 gives 45. Scale keys are
        // factors instead, so 1 leaves the setup scale as it is.
        b.rotation = setup.rotation + v[0];
        break;
      case bone_property::translate:
        b.x = setup.x + v[0];
        b.y = setup.y + v[1];
        break;
      case bone_property::scale:
        b.scale_x = setup.scale_x * v[0];
        b.scale_y = setup.scale_y * v[1];
        break;
      case bone_property::shear:
        b.shear_x = setup.shear_x + v[0];
        b.shear_y = setup.shear_y + v[1];
        break;
    }
  }
  for (const auto& t : anim.colours) {
    float v[4];
    if (!sample(t.keys, time, v)) continue;
    pose.animate_slot_colour(t.slot, {to_byte(v[0]), to_byte(v[1]), to_byte(v[2]), to_byte(v[3])});
  }
  for (const auto& t : anim.attachments) {
    const int i = key_at(t.times, time);
    // Before its first key a timeline leaves the slot alone.
    if (i >= 0) pose.animate_attachment(t.slot, t.names[std::size_t(i)]);
  }
  if (!anim.draw_order.empty()) {
    const auto& keys = anim.draw_order;
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const draw_order_key& k) { return t < k.time; });
    if (it != keys.begin()) {
      const auto& order = std::prev(it)->order;
      auto& dst = pose.draw_order();
      if (order.empty()) {
        for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = int(i);
      } else {
        dst = order;
      }
    }
  }
  // Comes after the bone timelines so that it sees the local values they wrote.
  pose.update_world_transforms();
}

// Key times are floats in seconds; a time meant to fall on a whole frame lands on it.
static double to_frames(float seconds) {
  const double f = double(seconds) * animation_state::frames_per_second;
  const double r = std::round(f);
  // 0.1 s as a float times 60 is slightly over 6 and becomes exactly 6, so the comparisons with
  // whole frames hold. 0.51 s stays at about 30.6.
  return std::fabs(f - r) < 1e-3 ? r : f;
}

bool animation_state::set_animation(std::string_view name, bool loop) {
  const int i = data_->find_animation(name);
  if (i < 0) return false;
  anim_ = &data_->animations[std::size_t(i)];
  loop_ = loop;
  frame_ = 0;
  frame_count_ = to_frames(anim_->duration);
  ended_ = false;
  fresh_ = true;
  return true;
}

void animation_state::set_frame(double frame) {
  if (!anim_ || !std::isfinite(frame)) return;
  frame_ = std::clamp(frame, 0.0, frame_count_);
  // Placing the position lets an ended animation play again. Clearing fresh_ means an event
  // exactly on the new position is not fired by the next advance.
  ended_ = false;
  fresh_ = false;
}

void animation_state::fire_events(double from, double to, bool include_from,
                                  std::vector<animation_notice>& out) const {
  for (const auto& e : anim_->events) {
    const double t = to_frames(e.time);
    // Leaving out the start keeps an event from firing twice when one advance stops on it and the
    // next begins there.
    if (t < from || (t == from && !include_from)) continue;
    // Relies on the events being in time order.
    if (t > to) break;
    out.push_back({animation_notice::kind::event, anim_, &e});
  }
}

void animation_state::advance(double frames, std::vector<animation_notice>& out) {
  if (!anim_ || !(frames > 0) || !std::isfinite(frames) || ended_) return;
  bool include_from = fresh_;
  fresh_ = false;
  if (frame_count_ <= 0) {
    // Nothing to play through: one end, then it rests (even when looping).
    fire_events(0, 0, true, out);
    out.push_back({animation_notice::kind::end, anim_, nullptr});
    ended_ = true;
    return;
  }
  double next = frame_ + frames;
  int loops = 0;
  // Landing exactly on the end counts as reaching it. With 10 frames, looping, at 8 and advancing
  // 5, next is 13: events after 8 up to 10 fire, then the end, then next becomes 3 and events from
  // 0 to 3 fire, both included.
  while (next >= frame_count_) {
    fire_events(frame_, frame_count_, include_from, out);
    out.push_back({animation_notice::kind::end, anim_, nullptr});
    if (!loop_) {
      frame_ = frame_count_;
      ended_ = true;
      return;
    }
    // The end of one loop is frame 0 of the next.
    next -= frame_count_;
    frame_ = 0;
    include_from = true;
    if (++loops >= 100) next = std::fmod(next, frame_count_);  // a huge jump: skip the rest
  }
  fire_events(frame_, next, include_from, out);
  frame_ = next;
}

void animation_state::apply(skeleton_pose& pose) const {
  if (anim_) {
    apply_animation(*anim_, float(frame_ / frames_per_second), pose);
  } else {
    pose.set_bones_to_setup_pose();
    pose.update_world_transforms();
  }
}

}  // namespace px::skel
