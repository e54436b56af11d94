/*
 * Stores a GL id together with, as a template argument, the function that deletes it, so the type
 * alone picks the matching glDelete call. The make_ functions generate one name and hand it
 * straight to its owner; program and shader ids are wrapped through the explicit constructor. An
 * id of 0 means the owner holds nothing.
 */
#pragma once
// Move-only owners of GL names, so every texture, framebuffer, buffer and program is freed
// exactly once. Destroy them while the context is current.
#include <epoxy/gl.h>

#include <utility>

namespace px::gfx {

template <void (*Free)(GLuint)>
class gl_name {
 public:
  gl_name() = default;
  explicit gl_name(GLuint id) : id_(id) {}
  // The source is left at 0, so its destructor frees nothing.
  gl_name(gl_name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  gl_name& operator=(gl_name&& o) noexcept {
    // Without this test a self-move would free the name still in use.
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  gl_name(const gl_name&) = delete;
  gl_name& operator=(const gl_name&) = delete;
  ~gl_name() { reset(); }
  void reset() {
    // Zeroing the id afterwards makes a second reset, or the destructor after a reset, do nothing.
    if (id_) Free(id_);
    id_ = 0;
  }
  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
};

inline void free_texture(GLuint id) { glDeleteTextures(1, &id); }
inline void free_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void free_buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void free_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void free_program(GLuint id) { glDeleteProgram(id); }
inline void free_shader_object(GLuint id) { glDeleteShader(id); }

using gl_texture = gl_name<free_texture>;
using gl_framebuffer = gl_name<free_framebuffer>;
using gl_buffer = gl_name<free_buffer>;
using gl_vertex_array = gl_name<free_vertex_array>;
using gl_program = gl_name<free_program>;
using gl_shader_object = gl_name<free_shader_object>;

inline gl_texture make_texture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return gl_texture(id);
}
inline gl_framebuffer make_framebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return gl_framebuffer(id);
}
inline gl_buffer make_buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return gl_buffer(id);
}
inline gl_vertex_array make_vertex_array() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return gl_vertex_array(id);
}

}  // namespace px::gfx
