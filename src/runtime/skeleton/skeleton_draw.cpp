#include "runtime/skeleton/skeleton_draw.hpp"

namespace px::skel {
namespace {

constexpr std::uint16_t quad_indices[6] = {0, 1, 2, 2, 3, 0};

std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
  return std::uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u);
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
    if (c.a == 0) continue;
    const std::uint32_t colour = colour_integer(c);
    const float alpha = float(c.a) / 255.f;
    pose.world_vertices(s, *a, scratch.world);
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
