// Drawing: sprites, parts, stretched pictures, rectangles, lines, meshes and surfaces.
#include <algorithm>
#include <cmath>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {

// A quad over a frame rectangle: corners (x0, y0)-(x1, y1) in local units, scaled, rotated
// counter-clockwise (on a y-down screen) by angle degrees and moved to (x, y).
std::array<gpu_vertex, 4> transformed_quad(const renderer::impl& m, double x, double y,
                                           double x0, double y0, double x1, double y1,
                                           double xscale, double yscale, double angle,
                                           double u0, double v0, double u1, double v1,
                                           std::uint32_t colour, double alpha) {
  const double a = angle * M_PI / 180.0;
  // A zero angle takes 1 and 0 directly, so unrotated quads need no trigonometric calls.
  const double c = angle == 0 ? 1 : std::cos(a), s = angle == 0 ? 0 : std::sin(a);
  auto corner = [&](double lx, double ly, double u, double v) {
    const double sx = lx * xscale, sy = ly * yscale;
    // The sine signs suit a y axis that points down: at 90 degrees the local point (10, 0) lands
    // at (x, y - 10), straight above the origin, which looks counter-clockwise on screen. Scaling
    // comes before rotation, so xscale stretches along the sprite's own axis and not the screen's.
    return m.vertex(x + sx * c + sy * s, y - sx * s + sy * c, u, v, colour, alpha);
  };
  // Corners go round the edge: (x0, y0), (x1, y0), (x1, y1), (x0, y1). Each keeps its own texture
  // coordinate, so a negative scale mirrors the picture.
  return {corner(x0, y0, u0, v0), corner(x1, y0, u1, v0), corner(x1, y1, u1, v1),
          corner(x0, y1, u0, v1)};
}

// Side of a cell in frame pixels. The runs hold cell numbers, not pixels, so the code that builds
// them and the code that draws them must use the same value.
constexpr int shown_cell = 16;

// The cells of a frame that show something, joined along each row; empty when they would
// save little (or the picture is small), so the whole quad is drawn as one.
std::vector<std::uint16_t> shown_runs(const sprite_data& s, int frame) {
  // A flat list of triples: row, first column, and one past the last column.
  std::vector<std::uint16_t> runs;
  // Rounded up, so a partial cell at the edge counts: a frame 100 pixels wide has 7 columns, the
  // last only 4 pixels wide.
  const int cols = (s.frame_w + shown_cell - 1) / shown_cell;
  const int rows = (s.frame_h + shown_cell - 1) / shown_cell;
  // A 128 x 128 frame has exactly 64 cells and is examined; 112 x 128 has 56 and is not. Without
  // opacity data nothing can be left out either.
  if (cols * rows < 64 || s.opaque.empty()) return runs;
  // The cell and two pixels around it: filtering reaches one pixel over.
  auto cell_shows = [&](int i, int j) {
    // The end is exclusive and held to the frame: cell 1 looks at pixels 14 to 33, or fewer when
    // the frame ends sooner.
    const int x1 = std::min(s.frame_w, (i + 1) * shown_cell + 2);
    const int y1 = std::min(s.frame_h, (j + 1) * shown_cell + 2);
    for (int y = std::max(0, j * shown_cell - 2); y < y1; ++y)
      for (int x = std::max(0, i * shown_cell - 2); x < x1; ++x)
        if (s.shows(frame, x, y)) return true;
    return false;
  };
  int kept = 0;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols;) {
      if (!cell_shows(i, j)) {
        ++i;
        continue;
      }
      // Cell i is already known to show, so the search goes on from the next one and leaves i one
      // past the run's end.
      const int from = i++;
      while (i < cols && cell_shows(i, j)) ++i;
      kept += i - from;
      runs.insert(runs.end(), {static_cast<std::uint16_t>(j), static_cast<std::uint16_t>(from),
                               static_cast<std::uint16_t>(i)});
    }
  }
  // Of 64 cells, 45 kept go over the limit of 44.8 and clear the list, while 44 keep it. A frame
  // that shows nothing at all also returns an empty list, which the caller takes as one whole
  // quad.
  if (double(kept) > 0.7 * double(cols * rows) || runs.size() / 3 > 256) runs.clear();
  return runs;
}

}  // namespace

void renderer::draw_sprite(int sprite, double frame, double x, double y) {
  draw_sprite_ext(sprite, frame, x, y, 1, 1, 0, c_white, 1);
}

void renderer::draw_sprite_ext(int sprite, double frame, double x, double y, double xscale,
                               double yscale, double angle, std::uint32_t colour,
                               double alpha) {
  impl& m = *p_;
  sprite_data* s = m.sprite(sprite);
  if (!s) {
    m.log_once("spr" + std::to_string(sprite),
               "draw of a sprite that does not exist (" + std::to_string(sprite) + ")");
    return;
  }
  // A custom sprite draws itself and gets the frame number as the caller gave it, before any
  // wrapping.
  if (s->custom) {
    s->custom->draw(*this, frame, x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  const int f = m.wrap_frame(*s, frame);
  // Where the default shader blends normally (or adds), a transparent pixel leaves the image
  // as it was: a large picture's transparent cells need not be drawn (llvmpipe pays for every
  // pixel of a quad). Each run's corners are points of one grid worked out the same way
  // wherever they meet, so runs neither gap nor overlap.
  // Only unrotated: runs of different lengths meet at T-junctions, exact only on straight
  // horizontal lines.
  const bool skips_clear = angle == 0 &&
                           (m.blend == blend_mode::normal || m.blend == blend_mode::add) &&
                           (m.current_shader == m.default_shader || !m.shader(m.current_shader));
  // The frame number becomes an index into the cache below, so a negative one must go to the whole
  // quad instead.
  if (skips_clear && f >= 0) {
    const auto k = static_cast<std::size_t>(f);
    if (s->shown_runs.size() <= k) s->shown_runs.resize(k + 1);
    // Worked out at the first draw that needs it and kept in the sprite, because the scan tests
    // single pixels. An unset entry means not yet examined; a set but empty one means draw the
    // whole frame.
    if (!s->shown_runs[k]) s->shown_runs[k] = shown_runs(*s, f);
    const auto& runs = *s->shown_runs[k];
    if (!runs.empty()) {
      for (std::size_t r = 0; r + 2 < runs.size(); r += 3) {
        // Cell numbers become frame pixels, with the last row and column cut to the frame. In a
        // 130 x 130 frame the run (8, 6, 9) covers y 128 to 130 and x 96 to 130.
        const double top = runs[r] * shown_cell;
        const double bottom = std::min<double>(s->frame_h, top + shown_cell);
        const double left = runs[r + 1] * shown_cell;
        const double right = std::min<double>(s->frame_w, runs[r + 2] * shown_cell);
        double u0, v0, u1, v1;
        m.frame_uv(*s, f, left, top, right - left, bottom - top, u0, v0, u1, v1);
        // Taking the origin off each edge keeps every run in the same local units as the whole
        // quad, so all of them scale about the sprite's origin.
        m.add_quad(s->tex, transformed_quad(m, x, y, left - s->xorigin, top - s->yorigin,
                                            right - s->xorigin, bottom - s->yorigin, xscale,
                                            yscale, angle, u0, v0, u1, v1, colour, alpha));
      }
      // The runs replace the whole quad; going on would blend the same pixels a second time.
      return;
    }
  }
  double u0, v0, u1, v1;
  m.frame_uv(*s, f, 0, 0, s->frame_w, s->frame_h, u0, v0, u1, v1);
  m.add_quad(s->tex, transformed_quad(m, x, y, -s->xorigin, -s->yorigin,
                                      s->frame_w - s->xorigin, s->frame_h - s->yorigin, xscale,
                                      yscale, angle, u0, v0, u1, v1, colour, alpha));
}

void renderer::draw_sprite_part_ext(int sprite, double frame, double left, double top,
                                    double w, double h, double x, double y, double xscale,
                                    double yscale, std::uint32_t colour, double alpha) {
  // The size is that of the unclipped part, so the callee's dest_w / w gives xscale back even when
  // the part is cut at the frame's edge.
  draw_sprite_part_stretched(sprite, frame, left, top, w, h, x, y, w * xscale, h * yscale,
                             colour, alpha);
}

void renderer::draw_sprite_stretched_ext(int sprite, double frame, double x, double y,
                                         double w, double h, std::uint32_t colour,
                                         double alpha) {
  // The sprite is looked up here because its frame size is the part to draw: the whole frame, from
  // which clipping removes nothing.
  const sprite_data* s = p_->sprite(sprite);
  if (!s || s->custom) {
    p_->log_once("str" + std::to_string(sprite),
                 "stretched draw of a sprite that does not exist or has no texture (" +
                     std::to_string(sprite) + ")");
    return;
  }
  draw_sprite_part_stretched(sprite, frame, 0, 0, s->frame_w, s->frame_h, x, y, w, h, colour,
                             alpha);
}

void renderer::draw_sprite_part_stretched(int sprite, double frame, double left, double top,
                                          double w, double h, double x, double y,
                                          double dest_w, double dest_h, std::uint32_t colour,
                                          double alpha) {
  impl& m = *p_;
  sprite_data* s = m.sprite(sprite);
  if (!s || s->custom) {
    m.log_once("part" + std::to_string(sprite),
               "part draw of a sprite that does not exist or has no texture (" +
                   std::to_string(sprite) + ")");
    return;
  }
  // Clip the part to the frame so neighbouring frames never bleed in.
  double l = std::max(0.0, left), t = std::max(0.0, top);
  double r = std::min(double(s->frame_w), left + w), b = std::min(double(s->frame_h), top + h);
  // Past this line w and h are positive, which the divisions below need.
  if (r <= l || b <= t || w <= 0 || h <= 0) return;
  const double kx = dest_w / w, ky = dest_h / h;
  // What clipping cuts from the source is cut from the destination in proportion, so the rest
  // stays in place. With left -4, w 20, x 100 and dest_w 40, kx is 2, the source runs from 0 to 16
  // and the destination from 108 to 140.
  const double x0 = x + (l - left) * kx, y0 = y + (t - top) * ky;
  const double x1 = x + (r - left) * kx, y1 = y + (b - top) * ky;
  const int f = m.wrap_frame(*s, frame);
  double u0, v0, u1, v1;
  m.frame_uv(*s, f, l, t, r - l, b - t, u0, v0, u1, v1);
  m.add_quad(s->tex, {m.vertex(x0, y0, u0, v0, colour, alpha),
                      m.vertex(x1, y0, u1, v0, colour, alpha),
                      m.vertex(x1, y1, u1, v1, colour, alpha),
                      m.vertex(x0, y1, u0, v1, colour, alpha)});
}

void renderer::draw_rectangle(double x1, double y1, double x2, double y2, std::uint32_t colour,
                              double alpha, bool outline, double line_width) {
  impl& m = *p_;
  // The corners may come in any order; fill drops a rectangle whose right edge is not beyond its
  // left, so they are sorted first.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const sprite_data* white = m.sprite(m.white_sprite);
  // Takes left, top, right and bottom edges. All corners share one texture coordinate, so the
  // texture adds no variation and the colour is even.
  auto fill = [&](double a, double b, double c, double d) {
    if (c <= a || d <= b) return;
    m.add_quad(white->tex, {m.vertex(a, b, 0.5, 0.5, colour, alpha),
                            m.vertex(c, b, 0.5, 0.5, colour, alpha),
                            m.vertex(c, d, 0.5, 0.5, colour, alpha),
                            m.vertex(a, d, 0.5, 0.5, colour, alpha)});
  };
  if (!outline) {
    fill(x1, y1, x2, y2);
    return;
  }
  // The border is at most half of either side: a 10 x 4 rectangle with line width 3 gets 2, so the
  // top and bottom strips meet and the side strips, now without height, are dropped by fill.
  const double lw = std::max(0.0, std::min({line_width, (x2 - x1) / 2, (y2 - y1) / 2}));
  if (lw <= 0) return;
  // The top and bottom strips take the full width and the sides fit between them, so no corner is
  // covered twice, which would show when alpha is below 1.
  fill(x1, y1, x2, y1 + lw);
  fill(x1, y2 - lw, x2, y2);
  fill(x1, y1 + lw, x1 + lw, y2 - lw);
  fill(x2 - lw, y1 + lw, x2, y2 - lw);
}

void renderer::draw_line(double x1, double y1, double x2, double y2, double width,
                         std::uint32_t colour, double alpha) {
  impl& m = *p_;
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::hypot(dx, dy);
  // A line without length has no direction, and the division below would be by zero, so a single
  // point draws nothing.
  if (len <= 0 || width <= 0) return;
  // Half the width at right angles to the line: from (0, 0) to (10, 0) with width 4 this is (0,
  // 2), so the quad spans y -2 to 2. The ends are cut square at the given points.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const sprite_data* white = m.sprite(m.white_sprite);
  m.add_quad(white->tex, {m.vertex(x1 + nx, y1 + ny, 0.5, 0.5, colour, alpha),
                          m.vertex(x2 + nx, y2 + ny, 0.5, 0.5, colour, alpha),
                          m.vertex(x2 - nx, y2 - ny, 0.5, 0.5, colour, alpha),
                          m.vertex(x1 - nx, y1 - ny, 0.5, 0.5, colour, alpha)});
}

void renderer::draw_triangles(int sprite, int frame, std::span<const mesh_vertex> vertices,
                              std::span<const std::uint16_t> indices) {
  impl& m = *p_;
  if (vertices.empty() || indices.size() < 3) return;
  // no_sprite stands for an untextured mesh, which goes through the same path with the white
  // sprite.
  const sprite_data* s = sprite == no_sprite ? m.sprite(m.white_sprite) : m.sprite(sprite);
  if (!s || s->custom) {
    m.log_once("tri" + std::to_string(sprite),
               "mesh textured with a sprite that does not exist (" + std::to_string(sprite) + ")");
    return;
  }
  const bool white = sprite == no_sprite;
  const int f = m.wrap_frame(*s, frame);
  double u0 = 0.5, v0 = 0.5, u1 = 0.5, v1 = 0.5;
  if (!white) m.frame_uv(*s, f, 0, 0, s->frame_w, s->frame_h, u0, v0, u1, v1);
  m.use_texture(s->tex);
  // Read after use_texture, so that it counts from the vertex list as that call leaves it. The
  // mesh's own indices start at 0 and are moved up by this much.
  const auto base = static_cast<std::uint32_t>(m.verts.size());
  for (const mesh_vertex& v : vertices) {
    // Mesh coordinates run from 0 to 1 across the frame and are mapped to its place in the
    // texture: with u0 0.25 and u1 0.5, a mesh u of 0.5 becomes 0.375. They are not clamped, so
    // values outside 0 to 1 reach beyond the frame.
    const double u = white ? 0.5 : u0 + (u1 - u0) * v.u;
    const double vv = white ? 0.5 : v0 + (v1 - v0) * v.v;
    m.verts.push_back(m.vertex(v.x, v.y, u, vv, v.colour, v.alpha));
    m.verts.back().data = v.data;
  }
  // One or two indices left over at the end form no triangle and are ignored: 8 indices give 2
  // triangles.
  const std::size_t whole = indices.size() - indices.size() % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    // Checked against this call's vertices before base is added; a larger index could otherwise
    // pick a vertex that belongs to another draw. Only the bad triangle is left out, and the
    // vertices already added stay.
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
        indices[i + 2] >= vertices.size()) {
      m.log_once("tri-index", "mesh index out of range; triangle skipped");
      continue;
    }
    m.indices.push_back(base + indices[i]);
    m.indices.push_back(base + indices[i + 1]);
    m.indices.push_back(base + indices[i + 2]);
  }
}

void renderer::draw_surface_ext(int surface, double x, double y, double xscale, double yscale,
                                std::uint32_t colour, double alpha) {
  const int w = surface_width(surface), h = surface_height(surface);
  // A missing surface is reported by the callee, and a negative scale gives a negative size, which
  // mirrors the picture about (x, y).
  draw_surface_stretched(surface, x, y, w * xscale, h * yscale, colour, alpha);
}

void renderer::draw_surface_stretched(int surface, double x, double y, double w, double h,
                                      std::uint32_t colour, double alpha) {
  const surface_data* s = p_->surface(surface);
  if (!s) {
    p_->log_once("surf" + std::to_string(surface),
                 "draw of a surface that does not exist (" + std::to_string(surface) + ")");
    return;
  }
  impl& m = *p_;
  // Drawing a surface into itself is undefined in GL: skip it.
  if (!m.targets.empty() && m.targets.back().surface == surface) {
    m.log_once("self" + std::to_string(surface), "a surface cannot be drawn into itself");
    return;
  }
  m.add_quad(s->tex, {m.vertex(x, y, 0, 0, colour, alpha), m.vertex(x + w, y, 1, 0, colour, alpha),
                      m.vertex(x + w, y + h, 1, 1, colour, alpha),
                      m.vertex(x, y + h, 0, 1, colour, alpha)});
}

void renderer::draw_surface_part(int surface, double left, double top, double w, double h,
                                 double x, double y, std::uint32_t colour, double alpha) {
  impl& m = *p_;
  const surface_data* s = m.surface(surface);
  if (!s) {
    m.log_once("surf" + std::to_string(surface),
               "draw of a surface that does not exist (" + std::to_string(surface) + ")");
    return;
  }
  if (!m.targets.empty() && m.targets.back().surface == surface) {
    m.log_once("self" + std::to_string(surface), "a surface cannot be drawn into itself");
    return;
  }
  const double sw = s->tex->width, sh = s->tex->height;
  const double l = std::max(0.0, left), t = std::max(0.0, top);
  // The part is cut to the surface and its place on screen moves with it. With left -10, w 30 and
  // x 100 on a surface 200 wide, the source is 0 to 20, the destination 110 to 130, and u runs
  // from 0 to 0.1.
  const double r = std::min(sw, left + w), b = std::min(sh, top + h);
  if (r <= l || b <= t) return;
  const double x0 = x + (l - left), y0 = y + (t - top);
  const double x1 = x0 + (r - l), y1 = y0 + (b - t);
  m.add_quad(s->tex, {m.vertex(x0, y0, l / sw, t / sh, colour, alpha),
                      m.vertex(x1, y0, r / sw, t / sh, colour, alpha),
                      m.vertex(x1, y1, r / sw, b / sh, colour, alpha),
                      m.vertex(x0, y1, l / sw, b / sh, colour, alpha)});
}

}  // namespace px::gfx
