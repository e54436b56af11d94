// The frame's operations: recorded with what they look like, and sent to GL.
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
  if (!dev->draws()) return;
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
  GLuint bound_fbo = ~0u;
  int program = -2;
  int blend_now = -1;
  int scissored = -1;
  auto scissor_for = [&](int surf) {
    const int want = scissor_on && surf == app_surface ? 1 : 0;
    if (want == scissored) return;
    scissored = want;
    if (want) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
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
      bound_fbo = ~0u;
    }
    auto bind = [&](int surf) {
      const surface_data* t = surface(surf);
      if (!t) return false;
      if (t->fbo.get() != bound_fbo) {
        bound_fbo = t->fbo.get();
        glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo);
        glViewport(0, 0, t->tex->width, t->tex->height);
      }
      return true;
    };
    switch (op.what) {
      case gl_op::kind::clear:
        if (!bind(op.surface)) break;
        scissor_for(op.surface);
        glClearColor(op.colour[0], op.colour[1], op.colour[2], op.colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        break;
      case gl_op::kind::uniform:
        if (shader_data* sh = shader(op.shader)) {
          if (program != op.shader) {
            glUseProgram(sh->program.get());
            program = op.shader;
          }
          if (op.location == sh->u_matrix) sh->gl_matrix_set = false;
          write_uniform_op(op);
        }
        break;
      case gl_op::kind::copy_to_window: {
        const surface_data* app = surface(app_surface);
        const surface_data* win = surface(window_surface);
        if (!app || !win) break;
        const int w = win->tex->width, h = win->tex->height;
        scissor_for(window_surface);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, app->fbo.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, win->fbo.get());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bound_fbo = ~0u;
        break;
      }
      case gl_op::kind::draw: {
        shader_data* sh = shader(op.shader);
        if (!sh || !bind(op.surface)) break;
        scissor_for(op.surface);
        if (program != op.shader) {
          glUseProgram(sh->program.get());
          program = op.shader;
        }
        if (sh->u_matrix >= 0 && (!sh->gl_matrix_set || sh->gl_matrix != op.matrix)) {
          glUniformMatrix4fv(sh->u_matrix, 1, GL_FALSE, op.matrix.data());
          sh->gl_matrix = op.matrix;
          sh->gl_matrix_set = true;
        }
        for (const auto& [unit, tex] : op.samplers) {
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
          glBindTexture(GL_TEXTURE_2D, tex ? tex->tex.get() : 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
        if (blend_now != static_cast<int>(op.blend)) {
          apply_blend_gl(op.blend);
          blend_now = static_cast<int>(op.blend);
        }
        glBindVertexArray(vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(op.vertex_count * sizeof(gpu_vertex)),
                     op_verts.data() + op.first_vertex, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(op.index_count * sizeof(std::uint32_t)),
                     op_indices.data() + op.first_index, GL_STREAM_DRAW);
        auto draw_indices = [&](std::uint32_t from, std::uint32_t to) {
          if (to <= from) return;
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(std::uintptr_t(from) * sizeof(std::uint32_t)));
        };
        std::uint32_t from = i == skip_to ? std::min(run_from_index, op.index_count) : 0;
        if (capture && i == change_op && change_index > 0) {
          // The picture is taken between this draw's first triangles and the rest.
          draw_indices(0, std::min(change_index, op.index_count));
          take_prefix();
          // Taking it binds a framebuffer and maybe a new texture: this draw's come back.
          glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo);
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
          from = std::min(change_index, op.index_count);
        }
        draw_indices(from, op.index_count);
        break;
      }
    }
  }
  if (scissored == 1) glDisable(GL_SCISSOR_TEST);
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
