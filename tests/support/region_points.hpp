#pragma once
// Where to tap each region of an open picture, read from the picture's own hit image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "game/coloring/hit_test.hpp"
#include "game/coloring/paint_scene.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::test {

struct point {
  double x = 0, y = 0;
};
struct area {
  double left = 0, top = 0, right = 1024, bottom = 1024;
};

// For every present region a point that the hit test gives to it: its pixels nearest their
// centroid first, scored on one read-back of the whole identification image.
inline std::map<int, point> region_points(gfx::renderer& r, paint_scene& s, area within = {}) {
  const int hit = r.shader("shd_hit");
  const int surface = r.surface_create(1024, 1024);
  r.push_target(surface);
  r.clear_zero();
  r.shader_set(hit);
  s.draw_picture(s.image_index);
  r.flush();
  r.shader_reset();
  r.pop_target();
  gfx::rgba_image img;
  r.surface_read(surface, 0, 0, 1024, 1024, img);
  r.surface_free(surface);
  std::map<int, std::vector<point>> pixels;
  for (int y = 0; y < 1024; y += 2)
    for (int x = 0; x < 1024; x += 2) {
      const auto* p = img.at(x, y);
      const bool inside = x >= within.left && x < within.right && y >= within.top && y < within.bottom;
      if (inside && p[1] == 255 && p[2] == 0 && p[0] < hit_regions)
        pixels[p[0]].push_back({double(x), double(y)});
    }
  std::map<int, point> out;
  for (auto& [n, list] : pixels) {
    point mid;
    for (auto q : list) mid.x += q.x, mid.y += q.y;
    mid.x /= double(list.size());
    mid.y /= double(list.size());
    std::sort(list.begin(), list.end(), [&](point a, point b) {
      return std::hypot(a.x - mid.x, a.y - mid.y) < std::hypot(b.x - mid.x, b.y - mid.y);
    });
    for (auto q : list) {
      std::vector<std::uint8_t> window(hit_window * hit_window * 4, 0);
      for (int wy = 0; wy < hit_window; ++wy)
        for (int wx = 0; wx < hit_window; ++wx) {
          const int ix = int(q.x) - 35 + wx, iy = int(q.y) - 35 + wy;
          if (ix < 0 || iy < 0 || ix >= 1024 || iy >= 1024) continue;
          std::copy_n(img.at(ix, iy), 4, &window[std::size_t((wy * hit_window + wx) * 4)]);
        }
      hit_counters counts;
      if (hit_test_window(window, s.near_start(), s.near_end(), s.regions().prest_slots, counts, false) == n) {
        out[n] = q;
        break;
      }
    }
  }
  return out;
}

}  // namespace px::test
