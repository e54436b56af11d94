// Region attachments cut down to the cells of their picture that show something.
#include <algorithm>
#include <cmath>

#include "runtime/skeleton/skeleton_loader.hpp"

namespace px::skel {

namespace {

constexpr int cell_texels = 16;
// Worth it only when this share of the quad or less is kept.
constexpr double keep_at_most = 0.7;

}  // namespace

void cut_transparent_cells(skeleton_data& data, const std::vector<page_image>& pages) {
  for (auto& a : data.attachments) {
    if (a.type != attachment_type::region || a.page < 0 ||
        static_cast<std::size_t>(a.page) >= pages.size())
      continue;
    const page_image& page = pages[static_cast<std::size_t>(a.page)];
    if (page.width <= 0 || page.height <= 0) continue;
    // Texture coordinates at (s, t) of the quad: s from the bottom-left corner towards the
    // bottom-right one, t towards the top-left one.
    const auto& uv = a.corner_uvs;
    auto at = [&](double s, double t, int k) {
      return uv[k] + (uv[6 + k] - uv[k]) * s + (uv[2 + k] - uv[k]) * t;
    };
    const double pw = page.width, ph = page.height;
    const double wide = std::hypot((uv[6] - uv[0]) * pw, (uv[7] - uv[1]) * ph);
    const double high = std::hypot((uv[2] - uv[0]) * pw, (uv[3] - uv[1]) * ph);
    const int cols = std::max(1, static_cast<int>(std::ceil(wide / cell_texels)));
    const int rows = std::max(1, static_cast<int>(std::ceil(high / cell_texels)));
    if (cols * rows < 4 || cols > 1024 || rows > 1024) continue;
    std::vector<std::uint16_t> cells;
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) {
        // The cell's texels, one more around for filtering.
        double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
        for (const double s : {double(i) / cols, double(i + 1) / cols})
          for (const double t : {double(j) / rows, double(j + 1) / rows}) {
            u0 = std::min(u0, at(s, t, 0));
            u1 = std::max(u1, at(s, t, 0));
            v0 = std::min(v0, at(s, t, 1));
            v1 = std::max(v1, at(s, t, 1));
          }
        const int x0 = std::max(0, static_cast<int>(std::floor(u0 * page.width)) - 2);
        const int x1 = std::min(page.width, static_cast<int>(std::ceil(u1 * page.width)) + 2);
        const int y0 = std::max(0, static_cast<int>(std::floor(v0 * page.height)) - 2);
        const int y1 = std::min(page.height, static_cast<int>(std::ceil(v1 * page.height)) + 2);
        bool shows = false;
        for (int y = y0; y < y1 && !shows; ++y)
          for (int x = x0; x < x1 && !shows; ++x) shows = page.at(x, y)[3] != 0;
        if (!shows) continue;
        cells.push_back(static_cast<std::uint16_t>(i));
        cells.push_back(static_cast<std::uint16_t>(j));
      }
    }
    const std::size_t kept = cells.size() / 2;
    if (double(kept) > keep_at_most * double(cols * rows) || kept * 4 > 65535) continue;
    a.cols = cols;
    a.rows = rows;
    a.cells = std::move(cells);
  }
}

}  // namespace px::skel
