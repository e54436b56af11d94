#pragma once
// An open smooth curve through a few points, followed at a fixed speed: straight to the middle
// of the first leg, a quadratic curve round every inner point from middle to middle, straight
// on to the last point.
#include <vector>

namespace px {

struct path_point {
  double x = 0, y = 0;
};

class smooth_path {
 public:
  // precision: each curve is cut into 2^precision straight pieces.
  smooth_path(const std::vector<path_point>& points, int precision);

  double length() const { return total_; }
  // The point `distance` along the path, clamped to its ends.
  path_point at(double distance) const;

 private:
  std::vector<path_point> line_;
  std::vector<double> run_;  // length from the start to each point of line_
  double total_ = 0;
};

}  // namespace px
