// The frame's operations: recorded with what they look like, and sent to the back end.
#include <algorithm>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

// Recorded operations. A frame whose operations, textures and targets are byte for byte those
// of the last frame shown would draw the very same image: it is not sent to GL at all, and
// the window keeps its picture.

namespace {
std::uint64_t g_texture_serial = 0;
}

std::uint64_t next_texture_serial() {
  return ++g_texture_serial;
}

void renderer::impl::look_put(const void* data, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  look.insert(look.end(), b, b + n);
}

void renderer::impl::look_texture(const texture_obj* t) {
  const std::uint64_t v[2] = {t ? t->serial : 0, t ? t->version : 0};
  look_put(v, sizeof v);
}

void renderer::impl::record(gl_op op) {
  if (in_frame) {
    op.look_begin = static_cast<std::uint32_t>(look.size());
    const auto k = static_cast<std::uint8_t>(op.what);
    look_put(&k, 1);
    switch (op.what) {
      case gl_op::kind::draw: {
        const surface_data* t = surface(op.surface);
        const std::int32_t ids[2] = {op.surface, op.shader};
        look_put(ids, sizeof ids);
        look_texture(t ? t->tex.get() : nullptr);
        const shader_data* sh = shader(op.shader);
        const std::uint64_t epoch = sh ? sh->outside_writes : 0;
        look_put(&epoch, sizeof epoch);
        look_put(&op.blend, sizeof op.blend);
        look_put(op.matrix.data(), sizeof op.matrix);
        look_texture(op.tex.get());
        for (const auto& [unit, tex] : op.samplers) {
          look_put(&unit, sizeof unit);
          look_texture(tex.get());
        }
        op.look_geometry = static_cast<std::uint32_t>(look.size());
        look_put(op_verts.data() + op.first_vertex, op.vertex_count * sizeof(gpu_vertex));
        look_put(op_indices.data() + op.first_index, op.index_count * sizeof(std::uint32_t));
        // An off-screen target drawn on without a clear this frame keeps what earlier frames
        // left in it: skipping this frame would leave it short of one frame's drawing.
        if (op.surface != app_surface && op.surface != window_surface &&
            std::find(cleared_in_frame.begin(), cleared_in_frame.end(), op.surface) ==
                cleared_in_frame.end()) {
          frame_forced = true;
        }
        break;
      }
      case gl_op::kind::clear: {
        const surface_data* t = surface(op.surface);
        look_put(&op.surface, sizeof op.surface);
        look_texture(t ? t->tex.get() : nullptr);
        look_put(op.colour.data(), sizeof op.colour);
        cleared_in_frame.push_back(op.surface);
        break;
      }
      case gl_op::kind::uniform: {
        const std::int32_t ids[3] = {op.shader, op.location, op.count};
        look_put(ids, sizeof ids);
        look_put(op_values.data() + op.first_value,
                 static_cast<std::size_t>(op.count) * sizeof(float));
        break;
      }
      case gl_op::kind::copy_to_window:
        break;
    }
    op.look_end = static_cast<std::uint32_t>(look.size());
    ops.push_back(std::move(op));
    return;
  }
  // Outside a frame: what changes now changes what the next frames show.
  if (op.what == gl_op::kind::draw || op.what == gl_op::kind::clear) {
    if (surface_data* t = surface(op.surface)) ++t->tex->version;
  } else if (op.what == gl_op::kind::uniform) {
    if (shader_data* sh = shader(op.shader)) ++sh->outside_writes;
  }
  ops.push_back(std::move(op));
  run_ops();
}


void renderer::impl::sync() {
  flush();
  if (in_frame) frame_forced = true;
  run_ops();
}

void renderer::impl::run_ops() {
  settle();
  dev->run_begin();
  auto scissor_for = [&](int surf) { dev->scissor(scissor_on && surf == app_surface, scissor); };
  // A kept game image: its draws and clears would all be cut away.
  const bool app_kept = scissor_on && (scissor[2] <= 0 || scissor[3] <= 0);
  const std::size_t end = ops.size();
  const std::size_t skip_to = std::max(ops_done, run_from);
  for (std::size_t i = ops_done; i < end; ++i) {
    const gl_op& op = ops[i];
    if (app_kept && op.surface == app_surface &&
        (op.what == gl_op::kind::draw || op.what == gl_op::kind::clear)) {
      continue;
    }
    // Already in the game image (the prefix picture): only the uniform state is needed.
    if (i < skip_to && op.what != gl_op::kind::uniform) continue;
    if (capture && i == change_op && change_index == 0) {
      scissor_for(no_surface);
      take_prefix();
      dev->forget_target();
    }
    switch (op.what) {
      case gl_op::kind::clear: {
        const surface_data* t = surface(op.surface);
        if (!t) break;
        dev->target(*t);
        scissor_for(op.surface);
        dev->clear(op.colour);
        break;
      }
      case gl_op::kind::uniform:
        if (shader_data* sh = shader(op.shader)) {
          dev->use_program(op.shader, *sh);
          if (op.location == sh->u_matrix) sh->gl_matrix_set = false;
          write_uniform_op(op);
        }
        break;
      case gl_op::kind::copy_to_window: {
        const surface_data* app = surface(app_surface);
        const surface_data* win = surface(window_surface);
        if (!app || !win) break;
        scissor_for(window_surface);
        dev->copy_image(*app, *win);
        break;
      }
      case gl_op::kind::draw: {
        shader_data* sh = shader(op.shader);
        const surface_data* t = surface(op.surface);
        if (!sh || !t) break;
        dev->target(*t);
        scissor_for(op.surface);
        dev->prepare_draw(op.shader, *sh, op, op_verts.data() + op.first_vertex,
                          op_indices.data() + op.first_index);
        std::uint32_t from = i == skip_to ? std::min(run_from_index, op.index_count) : 0;
        if (capture && i == change_op && change_index > 0) {
          // The picture is taken between this draw's first triangles and the rest.
          dev->draw_range(0, std::min(change_index, op.index_count));
          take_prefix();
          // Taking it binds a framebuffer and maybe a new texture: this draw's come back.
          dev->resume_draw(op);
          from = std::min(change_index, op.index_count);
        }
        dev->draw_range(from, op.index_count);
        break;
      }
    }
  }
  dev->run_end();
  ops_done = end;
  if (!in_frame) {
    ops.clear();
    ops_done = 0;
    op_verts.clear();
    op_indices.clear();
    op_values.clear();
  }
}

}  // namespace px::gfx
