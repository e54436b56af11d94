#pragma once
// Turning a pose into screen-space triangles for whatever draws them (the renderer, or a
// test that records them), so the pose code needs no GL.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/gfx/types.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"

namespace px::skel {

// Screen position (y down), page texture coordinates (v down), colour integer (red in the
// low byte) and alpha: the renderer's own mesh vertex, so triangles pass through uncopied.
using draw_vertex = gfx::mesh_vertex;

class triangle_sink {
 public:
  virtual ~triangle_sink() = default;
  // One attachment's triangles from atlas page `page` (-1: no page).
  virtual void triangles(int page, std::span<const draw_vertex> vertices,
                         std::span<const std::uint16_t> indices) = 0;
};

// Scratch buffers reused from frame to frame.
struct draw_scratch {
  std::vector<float> world;
  std::vector<draw_vertex> vertices;
  std::vector<std::uint16_t> indices;
};

// Emits every shown region and mesh in draw order; bounding boxes and fully transparent slots
// are skipped. Vertex colour = slot colour × attachment colour.
void draw_pose(const skeleton_pose& pose, const placement& at, triangle_sink& sink,
               draw_scratch& scratch);

}  // namespace px::skel
