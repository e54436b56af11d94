// The batch: quads and triangles gathered under one texture, shader and target, flushed
// as one recorded draw.
#include <cmath>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {

std::uint8_t to_byte(double v) {
  // Written as a negated test so that NaN also gives 0 instead of reaching lround.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0));
}

}  // namespace

gpu_vertex renderer::impl::vertex(double x, double y, double u, double v, std::uint32_t colour,
                                  double alpha) const {
  // Red comes from the low byte: 0x0000FF gives 255, 0, 0.
  return gpu_vertex{static_cast<float>(x),
                    static_cast<float>(y),
                    static_cast<float>(u),
                    static_cast<float>(v),
                    static_cast<std::uint8_t>(colour & 255u),
                    static_cast<std::uint8_t>((colour >> 8) & 255u),
                    static_cast<std::uint8_t>((colour >> 16) & 255u),
                    to_byte(alpha),
                    {}};
}

void renderer::impl::use_texture(const std::shared_ptr<texture_obj>& tex) {
  // A recorded draw has one texture, so quads with textures A, A, B become two draws.
  if (batch_tex != tex) {
    flush();
    batch_tex = tex;
  }
  // Checked before adding, so a batch may pass the limit a little: at 60000 vertices one more quad
  // still joins, and at 60004 the next one flushes first.
  if (verts.size() > 60000) flush();
}

void renderer::impl::add_quad(const std::shared_ptr<texture_obj>& tex,
                              const std::array<gpu_vertex, 4>& q) {
  use_texture(tex);
  // Taken after use_texture(), whose flush may have emptied the batch and moved the base back to
  // 0.
  const auto base = static_cast<std::uint32_t>(verts.size());
  verts.insert(verts.end(), q.begin(), q.end());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void renderer::impl::flush() {
  const shader_data* sh = shader(current_shader) ? shader(current_shader) : shader(default_shader);
  // A shader without a program (the null back end's) has nothing to draw with.
  if (indices.empty() || !sh || !sh->program) {
    verts.clear();
    indices.clear();
    return;
  }
  if (targets.empty()) {
    log_once("no-target", "drawing outside the draw events (and outside a surface) is dropped");
    verts.clear();
    indices.clear();
    return;
  }
  before_drawing_into(targets.back().surface);
  if (surface_data* s = surface(targets.back().surface)) s->only_cleared = false;
  // Matches the fallback chosen for sh above, so the recorded id names the shader whose samplers
  // are recorded.
  if (!shader(current_shader)) current_shader = default_shader;
  gl_op op;
  op.what = gl_op::kind::draw;
  op.surface = targets.back().surface;
  op.shader = current_shader;
  op.blend = blend;
  op.matrix = matrix;
  op.tex = batch_tex;
  op.samplers = sh->bound;
  // The start offsets must be read before the batch is appended. Indices are copied unchanged and
  // still count from the batch's own first vertex, so whoever draws them has to add first_vertex.
  op.first_vertex = static_cast<std::uint32_t>(op_verts.size());
  op.vertex_count = static_cast<std::uint32_t>(verts.size());
  op.first_index = static_cast<std::uint32_t>(op_indices.size());
  op.index_count = static_cast<std::uint32_t>(indices.size());
  op_verts.insert(op_verts.end(), verts.begin(), verts.end());
  op_indices.insert(op_indices.end(), indices.begin(), indices.end());
  ++stats.draw_calls;
  stats.triangles += static_cast<int>(indices.size() / 3);
  verts.clear();
  indices.clear();
  record(std::move(op));
}


}  // namespace px::gfx
