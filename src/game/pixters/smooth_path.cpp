/*
 * Flattens the curve into a polyline once, in the constructor, together with the running length at
 * each of its points; at() then only searches those lengths and interpolates between two
 * neighbours.
 */
#include "game/pixters/smooth_path.hpp"

#include <algorithm>
#include <cmath>

namespace px {

smooth_path::smooth_path(const std::vector<path_point>& points, int precision) {
  if (points.empty()) return;
  // The clamp keeps the shift between 1 and 256 pieces, whatever precision is asked for; precision
  // 3 gives 8.
  const int pieces = 1 << std::clamp(precision, 0, 8);
  auto mid = [](path_point a, path_point b) {
    return path_point{(a.x + b.x) / 2, (a.y + b.y) / 2};
  };
  line_.push_back(points.front());
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const path_point a = mid(points[i - 1], points[i]), c = points[i],
                     b = mid(points[i], points[i + 1]);
    // From the second curve on, k = 0 repeats the point the last curve ended on, which adds a
    // segment of length zero.
    for (int k = 0; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces, u = 1 - t;
      line_.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                       u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
  }
  if (points.size() > 1) line_.push_back(points.back());
  run_.assign(line_.size(), 0);
  for (std::size_t i = 1; i < line_.size(); ++i)
    run_[i] = run_[i - 1] + std::hypot(line_[i].x - line_[i - 1].x, line_[i].y - line_[i - 1].y);
  total_ = run_.back();
}

path_point smooth_path::at(double distance) const {
  if (line_.empty()) return {};
  if (distance <= 0) return line_.front();
  if (distance >= total_) return line_.back();
  // The distance lies strictly between 0 and total_ here, so i is at least 1 and i - 1 exists:
  // with runs 0, 10, 30 and distance 15, i is 2 and t is 5 / 20 = 0.25.
  const auto it = std::upper_bound(run_.begin(), run_.end(), distance);
  const auto i = static_cast<std::size_t>(it - run_.begin());
  const double seg = run_[i] - run_[i - 1];
  const double t = seg > 0 ? (distance - run_[i - 1]) / seg : 1;
  return {line_[i - 1].x + (line_[i].x - line_[i - 1].x) * t,
          line_[i - 1].y + (line_[i].y - line_[i - 1].y) * t};
}

}  // namespace px
