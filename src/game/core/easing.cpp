/*
 * Clamps progress to 0..1 before applying the chosen curve, so input beyond either end gives
 * exactly 0 or 1.
 */
#include "game/core/easing.hpp"

#include <algorithm>

namespace px {

double get_pos_easing_anim(int curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case 1:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case 2: {
      // The halves meet at 0.5: 4 * 0.125 here, 1 - 1 / 2 below.
      if (t < 0.5) return 4.0 * t * t * t;
      const double u = -2.0 * t + 2.0;
      return 1.0 - u * u * u / 2.0;
    }
    default:
      return t;
  }
}

}  // namespace px
