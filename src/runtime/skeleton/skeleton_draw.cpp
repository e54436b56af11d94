/*
 * Walks a pose's slots in draw order and hands each visible region or mesh to the sink as
 * screen-space triangles. For each one the pose writes its vertices into the scratch world buffer,
 * the screen mapping turns them into positions, and texture coordinates and a combined colour are
 * added. A region with a cell list takes a separate path that splits it into small quads. The
 * scratch buffers are overwritten for the next attachment, so a sink must use or copy the spans
 * before it returns.
 */
#include "runtime/skeleton/skeleton_draw.hpp"

namespace px::skel {
namespace {

constexpr std::uint16_t quad_indices[6] = {0, 1, 2, 2, 3, 0};

// Multiplies two channels as fractions of 255, so 255 leaves the other value unchanged; 128 with
// 128 gives (16384 + 127) / 255 = 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
  return std::uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u);
}

// A region drawn as its cells: grid points are found from the quad's mapped corners the same
// way wherever they are shared, so neighbouring cells meet without a gap or an overlap.
void draw_cells(const attachment_data& a, const screen_mapping& m, draw_scratch& scratch,
                std::uint32_t colour, float alpha, triangle_sink& sink) {
  float x[4], y[4];
  for (int k = 0; k < 4; ++k)
    m.map(scratch.world[std::size_t(2 * k)], scratch.world[std::size_t(2 * k + 1)], x[k], y[k]);
  const auto& uv = a.corner_uvs;
  // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  auto point = [&](int i, int j) {
    const float s = float(i) / float(a.cols), t = float(j) / float(a.rows);
    draw_vertex v;
    // Corner 2 is not read: the point is the bottom-left corner plus a share of the bottom and
    // left edges, which takes the quad for a parallelogram.
    v.x = x[0] + (x[3] - x[0]) * s + (x[1] - x[0]) * t;
    v.y = y[0] + (y[3] - y[0]) * s + (y[1] - y[0]) * t;
    v.u = uv[0] + (uv[6] - uv[0]) * s + (uv[2] - uv[0]) * t;
    v.v = uv[1] + (uv[7] - uv[1]) * s + (uv[3] - uv[1]) * t;
    v.colour = colour;
    v.alpha = alpha;
    return v;
  };
  auto& verts = scratch.vertices;
  verts.clear();
  scratch.indices.clear();
  for (std::size_t c = 0; c + 1 < a.cells.size(); c += 2) {
    const int i = a.cells[c], j = a.cells[c + 1];
    const auto base = static_cast<std::uint16_t>(verts.size());
    verts.push_back(point(i, j));
    verts.push_back(point(i, j + 1));
    verts.push_back(point(i + 1, j + 1));
    verts.push_back(point(i + 1, j));
    for (const std::uint16_t q : quad_indices)
      scratch.indices.push_back(static_cast<std::uint16_t>(base + q));
  }
  sink.triangles(a.page, verts, scratch.indices);
}

}  // namespace

void draw_pose(const skeleton_pose& pose, const placement& at, triangle_sink& sink,
               draw_scratch& scratch) {
  const auto& slots = pose.slots();
  const screen_mapping m(at);
  for (const int s : pose.draw_order()) {
    const auto* a = pose.current_attachment(s);
    if (!a || a->type == attachment_type::bounding_box) continue;
    const colour8 sc = slots[std::size_t(s)].colour;
    const colour8 c{mul(sc.r, a->colour.r), mul(sc.g, a->colour.g), mul(sc.b, a->colour.b),
                    mul(sc.a, a->colour.a)};
    // The test uses the rounded product, so two faint alphas can also end here: 1 with 127 gives
    // 254 / 255 = 0.
    if (c.a == 0) continue;
    const std::uint32_t colour = colour_integer(c);
    const float alpha = float(c.a) / 255.f;
    pose.world_vertices(s, *a, scratch.world);
    if (a->type == attachment_type::region && !a->cells.empty()) {
      draw_cells(*a, m, scratch, colour, alpha, sink);
      continue;
    }
    const std::size_t n = scratch.world.size() / 2;
    scratch.vertices.resize(n);
    const float* uv = a->type == attachment_type::region ? a->corner_uvs.data() : a->uvs.data();
    for (std::size_t i = 0; i < n; ++i) {
      auto& v = scratch.vertices[i];
      m.map(scratch.world[2 * i], scratch.world[2 * i + 1], v.x, v.y);
      v.u = uv[2 * i];
      v.v = uv[2 * i + 1];
      v.colour = colour;
      v.alpha = alpha;
    }
    if (a->type == attachment_type::region) {
      sink.triangles(a->page, scratch.vertices, quad_indices);
    } else {
      sink.triangles(a->page, scratch.vertices, a->triangles);
    }
  }
}

}  // namespace px::skel
