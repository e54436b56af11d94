// The partial redraw: where this frame differs from the last one shown, as a few rectangles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

bool renderer::impl::changed_rect(std::array<int, 4>& rect) {
  if (!have_last || frame_forced || ops_done != 0) return false;
  const surface_data* app = surface(app_surface);
  if (!app) return false;
  const double w = app->tex->width, h = app->tex->height;
  double x0 = w, y0 = h, x1 = 0, y1 = 0;
  // Each changed triangle or op gives a box; far apart boxes are drawn as separate pieces.
  std::vector<std::array<double, 4>> boxes;
  // Pixels apart that still make one piece.
  constexpr int near = 16;
  auto box_done = [&] {
    if (x1 > x0 && y1 > y0) {
      // Neighbouring triangles (a moving part's cells) grow the last box instead of adding
      // one each: the pieces are joined below by pairs, which must stay a short list.
      auto* b = boxes.empty() ? nullptr : &boxes.back();
      if (b && x0 < (*b)[2] + near && (*b)[0] < x1 + near && y0 < (*b)[3] + near &&
          (*b)[1] < y1 + near) {
        *b = {std::min((*b)[0], x0), std::min((*b)[1], y0), std::max((*b)[2], x1),
              std::max((*b)[3], y1)};
      } else {
        boxes.push_back({x0, y0, x1, y1});
      }
    }
    x0 = w;
    y0 = h;
    x1 = y1 = 0;
  };
  auto extend_vertex = [&](const gl_op& op, const gpu_vertex& v) {
    const auto& m = op.matrix;
    const double px = (m[0] * v.x + m[4] * v.y + m[12] + 1.0) * 0.5 * w;
    const double py = (m[1] * v.x + m[5] * v.y + m[13] + 1.0) * 0.5 * h;
    x0 = std::min(x0, px);
    y0 = std::min(y0, py);
    x1 = std::max(x1, px);
    y1 = std::max(y1, py);
  };
  auto extend = [&](const gl_op& op, const std::vector<gpu_vertex>& verts) {
    for (std::uint32_t i = 0; i < op.vertex_count; ++i)
      extend_vertex(op, verts[op.first_vertex + i]);
    box_done();
  };
  auto bytes_equal = [&](std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
    return a1 - a0 == b1 - b0 &&
           std::equal(look.begin() + a0, look.begin() + a1, last_look.begin() + b0);
  };
  // Ops that stand for each other in the two frames: same kind, target, shader and texture.
  auto counterpart = [](const gl_op& a, const gl_op& b) {
    return a.what == b.what && a.surface == b.surface && a.shader == b.shader && a.tex == b.tex;
  };
  // The window image's operations are always all sent again (unscissored), so only the rest
  // is compared: a transition fading over a still game image redraws none of it.
  auto on_window = [this](const gl_op& op) {
    return op.what == gl_op::kind::copy_to_window ||
           (op.what != gl_op::kind::uniform && op.surface == window_surface);
  };
  std::vector<std::size_t> at_now, at_last;  // the compared ops of each frame
  for (std::size_t k = 0; k < ops.size(); ++k)
    if (!on_window(ops[k])) at_now.push_back(k);
  for (std::size_t k = 0; k < last_ops.size(); ++k)
    if (!on_window(last_ops[k])) at_last.push_back(k);
  const std::size_t n = at_now.size(), n_last = at_last.size();
  auto now = [&](std::size_t k) -> const gl_op& { return ops[at_now[k]]; };
  auto last = [&](std::size_t k) -> const gl_op& { return last_ops[at_last[k]]; };
  change_op = ops.size();
  change_index = 0;
  auto changed_at = [&](std::size_t op, std::uint32_t index) {
    if (op < change_op || (op == change_op && index < change_index)) {
      change_op = op;
      change_index = index;
    }
  };
  std::size_t front = 0;
  while (front < n && front < n_last && counterpart(now(front), last(front))) ++front;
  std::size_t back = 0;
  while (back < n - front && back < n_last - front &&
         counterpart(now(n - 1 - back), last(n_last - 1 - back)))
    ++back;
  // Shaders whose uniforms differ from here on: their later draws differ too.
  std::vector<int> changed_shaders;
  auto uniforms_changed = [&](int shader) {
    return std::find(changed_shaders.begin(), changed_shaders.end(), shader) !=
           changed_shaders.end();
  };
  // An op of one frame without a counterpart in the other; false: draw everything.
  auto unmatched = [&](const gl_op& op, const std::vector<gpu_vertex>& verts) {
    switch (op.what) {
      case gl_op::kind::uniform:
        changed_shaders.push_back(op.shader);
        return true;
      case gl_op::kind::clear:
        return false;
      case gl_op::kind::copy_to_window:
        return true;
      case gl_op::kind::draw:
        if (op.surface != app_surface) return false;
        extend(op, verts);
        return true;
    }
    return false;
  };
  // A pair of counterparts (a at position `at` of this frame); false: draw everything.
  auto matched = [&](std::size_t at, const gl_op& a, const gl_op& b) {
    const bool same = bytes_equal(a.look_begin, a.look_end, b.look_begin, b.look_end);
    if (!same) changed_at(at, 0);
    switch (a.what) {
      case gl_op::kind::uniform:
        if (!same) {
          changed_shaders.push_back(a.shader);
          changed_shaders.push_back(b.shader);
        }
        return true;
      case gl_op::kind::clear:
        return same;
      case gl_op::kind::copy_to_window:
        return true;
      case gl_op::kind::draw:
        break;
    }
    const bool shader_changed = uniforms_changed(a.shader) || uniforms_changed(b.shader);
    if (same && !shader_changed) return true;
    if (shader_changed) changed_at(at, 0);
    // Only draws on the game image are limited to a rectangle.
    if (a.surface != app_surface || b.surface != app_surface) return false;
    const bool same_setting =
        bytes_equal(a.look_begin, a.look_geometry, b.look_begin, b.look_geometry);
    if (shader_changed || !same_setting || a.vertex_count != b.vertex_count ||
        a.index_count != b.index_count) {
      extend(a, op_verts);
      extend(b, last_op_verts);
      return true;
    }
    // Drawn the same way with as many triangles: only the triangles that differ count (a
    // figure's moving parts, one region of a picture).
    const gpu_vertex* va = op_verts.data() + a.first_vertex;
    const gpu_vertex* vb = last_op_verts.data() + b.first_vertex;
    const std::uint32_t* ia = op_indices.data() + a.first_index;
    const std::uint32_t* ib = last_op_indices.data() + b.first_index;
    auto vertex_differs = [&](std::uint32_t i) {
      return std::memcmp(&va[i], &vb[i], sizeof(gpu_vertex)) != 0;
    };
    bool first = true;
    for (std::uint32_t t = 0; t + 2 < a.index_count; t += 3) {
      bool differs = false;
      for (std::uint32_t k = 0; k < 3 && !differs; ++k)
        differs =
            ia[t + k] != ib[t + k] || ia[t + k] >= a.vertex_count || vertex_differs(ia[t + k]);
      if (!differs) continue;
      if (first) {
        // Marked from the op's start above; the triangles before this one are alike.
        if (change_op == at && change_index == 0 && !shader_changed) change_index = t;
        first = false;
      }
      for (std::uint32_t k = 0; k < 3; ++k) {
        if (ia[t + k] < a.vertex_count) extend_vertex(a, va[ia[t + k]]);
        if (ib[t + k] < b.vertex_count) extend_vertex(b, vb[ib[t + k]]);
      }
      box_done();
    }
    return true;
  };
  for (std::size_t i = 0; i < front; ++i)
    if (!matched(at_now[i], now(i), last(i))) return false;
  if (front < n - back || front < n_last - back)
    changed_at(front < n ? at_now[front] : ops.size(), 0);
  // Between the matched front and back nothing is paired: the old and the new ops there are
  // in the rectangle. The uniform writes among them change their shaders for the back.
  for (std::size_t i = front; i < n - back; ++i)
    if (!unmatched(now(i), op_verts)) return false;
  for (std::size_t i = front; i < n_last - back; ++i)
    if (!unmatched(last(i), last_op_verts)) return false;
  for (std::size_t k = back; k-- > 0;)
    if (!matched(at_now[n - 1 - k], now(n - 1 - k), last(n_last - 1 - k))) return false;
  box_done();
  // A pixel is drawn when its centre is inside a triangle: one pixel of margin is plenty.
  std::vector<std::array<int, 4>> px;  // x0, y0, x1, y1
  for (const auto& b : boxes) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(b[0])) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(b[1])) - 1);
    const int ix1 = std::min(static_cast<int>(w), static_cast<int>(std::ceil(b[2])) + 1);
    const int iy1 = std::min(static_cast<int>(h), static_cast<int>(std::ceil(b[3])) + 1);
    if (ix1 > ix0 && iy1 > iy0) px.push_back({ix0, iy0, ix1, iy1});
  }
  // Nothing on the game image changed: it is kept whole.
  if (px.empty()) {
    pieces.clear();
    rect = {0, 0, 0, 0};
    return true;
  }
  // Boxes that touch (or nearly) become one; at most four pieces, which never overlap, so no
  // pixel is drawn twice.
  auto joined = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return std::array<int, 4>{std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]),
                              std::max(a[3], b[3])};
  };
  auto area = [](const std::array<int, 4>& a) {
    return static_cast<long long>(a[2] - a[0]) * (a[3] - a[1]);
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < px.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < px.size() && !merged; ++j) {
        const auto& a = px[i];
        const auto& b = px[j];
        const bool close = a[0] < b[2] + near && b[0] < a[2] + near && a[1] < b[3] + near &&
                           b[1] < a[3] + near;
        if (close || px.size() > 4) {
          if (!close) {
            // Too many pieces: join the pair that grows least.
            long long best = -1;
            std::size_t bi = 0, bj = 1;
            for (std::size_t p = 0; p < px.size(); ++p)
              for (std::size_t q = p + 1; q < px.size(); ++q) {
                const long long grow = area(joined(px[p], px[q])) - area(px[p]) - area(px[q]);
                if (best < 0 || grow < best) {
                  best = grow;
                  bi = p;
                  bj = q;
                }
              }
            px[bi] = joined(px[bi], px[bj]);
            px.erase(px.begin() + static_cast<std::ptrdiff_t>(bj));
          } else {
            px[i] = joined(a, b);
            px.erase(px.begin() + static_cast<std::ptrdiff_t>(j));
          }
          merged = true;
        }
      }
    }
  }
  pieces.clear();
  std::array<int, 4> all = px.front();
  for (const auto& p : px) {
    pieces.push_back({p[0], p[1], p[2] - p[0], p[3] - p[1]});
    all = joined(all, p);
  }
  rect = {all[0], all[1], all[2] - all[0], all[3] - all[1]};
  return true;
}

}  // namespace px::gfx
