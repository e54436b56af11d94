#pragma once
// The shared easing curves: progress 0..1 in, eased progress out (0 -> 0, 1 -> 1).
namespace px {

// 0 linear, 1 ease-out (quadratic), 2 ease-in-out (cubic); any other curve is linear.
double get_pos_easing_anim(int curve, double t);

}  // namespace px
