#pragma once
// A gain that moves linearly to a target over a time, advanced one game frame at a time.
#include <algorithm>

#include "runtime/sound/sound_system.hpp"

namespace px::sound {

class fade {
 public:
  explicit fade(double value = 1.0) : value_(clamp(value)), from_(value_), to_(value_) {}

  void set(double target, double ms) {
    target = clamp(target);
    if (!(ms > 0)) {
      value_ = from_ = to_ = target;
      frames_ = 0;
      length_ms_ = 0;
      return;
    }
    from_ = value_;
    to_ = target;
    frames_ = 0;
    length_ms_ = ms;
  }

  // Elapsed time is counted in whole frames so that 90 frames are exactly 1500 ms.
  void advance() {
    if (length_ms_ <= 0) return;
    ++frames_;
    double elapsed = static_cast<double>(frames_) * 1000.0 / frames_per_second;
    if (elapsed >= length_ms_) {
      value_ = to_;
      length_ms_ = 0;
    } else {
      value_ = from_ + (to_ - from_) * (elapsed / length_ms_);
    }
  }

  double value() const { return value_; }
  bool moving() const { return length_ms_ > 0; }

 private:
  static double clamp(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }  // NaN gives 0
  double value_, from_, to_;
  long frames_ = 0;
  double length_ms_ = 0;
};

}  // namespace px::sound
