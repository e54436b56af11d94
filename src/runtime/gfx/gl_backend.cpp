// The OpenGL back end: textures, framebuffers, programs, the frame's operations, read-backs and
// the window, on the platform's context.
#include <algorithm>
#include <cmath>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/backend.hpp"
#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/shader_source.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

namespace fs = std::filesystem;

namespace {

// Gives the picture storage on the GPU and keeps its size beside it. The filters are set at once
// because GL's default minifying filter reads mipmaps, and a texture with only level 0 would then
// count as incomplete and not be sampled.
std::shared_ptr<texture_obj> upload_texture(const rgba_image& image) {
  auto t = std::make_shared<texture_obj>();
  t->tex = make_texture();
  t->width = image.width;
  t->height = image.height;
  glBindTexture(GL_TEXTURE_2D, t->tex.get());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // An empty pixel list passes null, which allocates width by height texels and leaves their
  // contents undefined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.empty() ? nullptr : image.pixels.data());
  return t;
}

// Leaves out untouched on failure. A missing file returns false silently, while a file that exists
// but can't be read is also logged.
bool read_text(const fs::path& p, std::string& out) {
  auto f = read_bounded(p, read_cap::shader);
  if (!f) {
    if (!f.missing()) log_line("shader source " + p.string() + " unreadable: " + f.why);
    return false;
  }
  out = std::move(f.bytes);
  return true;
}

// Returns an empty object on failure, which build_program tests, and puts the stage name and the
// driver's log in error. error is left alone on success.
gl_shader_object compile(GLenum kind, const std::string& source, std::string& error) {
  gl_shader_object sh(glCreateShader(kind));
  const char* text = source.c_str();
  // The null length array makes GL read the source up to its terminating zero.
  glShaderSource(sh.get(), 1, &text, nullptr);
  glCompileShader(sh.get());
  GLint ok = 0;
  glGetShaderiv(sh.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(sh.get(), GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating zero and may be 0 when the driver has no log; at
    // least one character is kept so that the buffer is never empty.
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(sh.get(), len, nullptr, log.data());
    error = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    return gl_shader_object();
  }
  return sh;
}

// Sends count elements of the given type to the program in use, so that program must be bound
// first. v must hold components times count floats: a three-component type with count 2 reads 6. A
// type with no known components, or a count of zero or less, sends nothing.
void write_uniform_gl(GLint location, GLenum type, const float* v, int count) {
  const int k = uniform_components(type);
  if (k == 0 || count <= 0) return;
  if (k == 16) {
    glUniformMatrix4fv(location, count, GL_FALSE, v);
    return;
  }
  if (uniform_is_int(type)) {
    std::vector<GLint> iv(static_cast<std::size_t>(k * count));
    // GL rejects float calls on integer uniforms, so the values are converted here. Rounding
    // rather than truncating turns 2.9999 into 3, not 2.
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<GLint>(std::lround(v[i]));
    switch (k) {
      case 1:
        glUniform1iv(location, count, iv.data());
        break;
      case 2:
        glUniform2iv(location, count, iv.data());
        break;
      case 3:
        glUniform3iv(location, count, iv.data());
        break;
      default:
        glUniform4iv(location, count, iv.data());
        break;
    }
    return;
  }
  switch (k) {
    case 1:
      glUniform1fv(location, count, v);
      break;
    case 2:
      glUniform2fv(location, count, v);
      break;
    case 3:
      glUniform3fv(location, count, v);
      break;
    default:
      glUniform4fv(location, count, v);
      break;
  }
}

void apply_blend_gl(blend_mode mode) {
  switch (mode) {
    case blend_mode::off:
      glDisable(GL_BLEND);
      break;
    case blend_mode::normal:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // Colour is mixed by source alpha, but alpha itself accumulates as coverage: 0.5 drawn over
      // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using the source alpha factor for both would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case blend_mode::separate_alpha:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // Alpha becomes source alpha squared plus destination alpha squared: 0.5 over 0.5 gives 0.25
      // + 0.25 = 0.5. Colour is mixed as in the normal mode.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_DST_ALPHA);
      break;
    case blend_mode::add:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // Adds the source colour scaled by its alpha and leaves the destination's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

constexpr std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Carries out drawing operations on the current GL context. One vertex array and one pair of
// buffers serve every draw, refilled each time. Four members remember what a run has bound so that
// repeated binds can be skipped; methods that bind directly don't update them, which is why
// run_begin forgets everything.
class gl_backend final : public backend {
 public:
  // Needs a current context, since it creates GL objects straight away. The vertex array records
  // the attribute layout, the vertex buffer it reads from and the index buffer, so later draws
  // only bind it and refill the buffers.
  explicit gl_backend(platform& plat) : plat_(plat) {
    vao_ = make_vertex_array();
    vbo_ = make_buffer();
    ibo_ = make_buffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(gpu_vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gpu_vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gpu_vertex, u)));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(gpu_vertex, r)));
    // The extra floats of a vertex go out as groups of four from location 3 on. For i = 2 that is
    // location 5, starting 32 bytes into data. The locations must agree with those build_program
    // binds to a_data0 and its followers.
    for (GLuint i = 0; i < mesh_vertex_data / 4; ++i) {
      glEnableVertexAttribArray(3 + i);
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(gpu_vertex, data) +
                                                          i * 4 * sizeof(float)));
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
  }

  bool draws() const override { return true; }
  void window_size(int& w, int& h) const override { plat_.window_size(w, h); }
  void drawable_size(int& w, int& h) const override { plat_.drawable_size(w, h); }
  int max_texture_size() const override { return max_texture_size_; }

  std::shared_ptr<texture_obj> sprite_texture(rgba_image strip) override {
    return upload_texture(strip);
  }

  // Reads back the whole of level 0 as tightly packed RGBA. This relies on the pack row length
  // being 0, as read_surface leaves it.
  rgba_image texture_pixels(const texture_obj& t) override {
    rgba_image strip = make_image(t.width, t.height);
    glBindTexture(GL_TEXTURE_2D, t.tex.get());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip.pixels.data());
    return strip;
  }

  // Wrapping is stored in the texture object itself, so it holds for later draws until it is set
  // again.
  void apply_wrap(const texture_obj& t) override {
    glBindTexture(GL_TEXTURE_2D, t.tex.get());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }

  // Makes a texture and a framebuffer that draws into it. False means the driver can't render to
  // that combination. The new framebuffer stays bound either way; unbind goes back to framebuffer
  // 0.
  bool make_surface(surface_data& s, int width, int height) override {
    s.tex = upload_texture(make_image(width, height));
    s.fbo = make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex->tex.get(),
                           0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void read_surface(const surface_data& s, int x, int y, int w, int h, int row,
                    std::uint8_t* out) override {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo.get());
    // row is the width of the destination in pixels, so a narrow rectangle can be written into a
    // wider image: with w = 10 and row = 64, each row starts 256 bytes after the last and the
    // other 54 pixels are left alone.
    glPixelStorei(GL_PACK_ROW_LENGTH, row);
    // Surface rows are stored top row first, so GL row r is image row r.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // The row length is global state; left set, it would spread out the rows of texture_pixels and
    // read_bound_rows, which expect them packed.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  }

  std::string no_pictures() const override { return {}; }

  bool read_source(const fs::path& path, std::string& text) override {
    return read_text(path, text);
  }

  bool build_program(shader_data& sd, const std::string& vertex, const std::string& fragment,
                     std::string& error) override;

  // Like make_surface, but with nearest filtering and no initial pixels: the contents are
  // undefined until something is drawn or copied in.
  bool make_picture(gl_texture& tex, gl_framebuffer& fbo, int w, int h) override {
    tex = make_texture();
    glBindTexture(GL_TEXTURE_2D, tex.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    fbo = make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.get(), 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void blit(const gl_framebuffer& from, const gl_framebuffer& to, const std::array<int, 4>& src,
            int dx, int dy) override {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.get());
    // src is x, y, width, height, while GL wants two corners. {10, 20, 30, 40} copied to 5, 6
    // reads (10, 20)-(40, 60) and writes (5, 6)-(35, 46), so nothing is scaled or flipped.
    glBlitFramebuffer(src[0], src[1], src[0] + src[2], src[1] + src[3], dx, dy, dx + src[2],
                      dy + src[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  void unbind() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

  // Must come before the operations of a run. The remembered values are set to ones that match no
  // real state, so the first target, program, blend mode and scissor setting are sent to GL
  // whatever was bound in between.
  void run_begin() override {
    bound_fbo_ = ~0u;
    program_ = -2;
    blend_now_ = -1;
    scissored_ = -1;
  }
  void run_end() override {
    // The scissor test also cuts clears and blits, so leaving it on would clip the later copy to
    // the window.
    if (scissored_ == 1) glDisable(GL_SCISSOR_TEST);
  }

  // Binds the surface and fits the viewport to it. The viewport is set only when the framebuffer
  // changes, so code that alters it must also make the remembered framebuffer invalid.
  void target(const surface_data& t) override {
    if (t.fbo.get() == bound_fbo_) return;
    bound_fbo_ = t.fbo.get();
    glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo_);
    glViewport(0, 0, t.tex->width, t.tex->height);
  }
  void forget_target() override { bound_fbo_ = ~0u; }

  void scissor(bool on, const std::array<int, 4>& r) override {
    const int want = on ? 1 : 0;
    if (want == scissored_) return;
    scissored_ = want;
    if (want) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(r[0], r[1], r[2], r[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }

  void clear(const std::array<float, 4>& c) override {
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Compares the caller's id, not the GL name, so within a run one id must stand for one program.
  void use_program(int id, const shader_data& sh) override {
    if (program_ == id) return;
    glUseProgram(sh.program.get());
    program_ = id;
  }

  void uniform(GLint location, GLenum type, const float* values, int count) override {
    write_uniform_gl(location, type, values, count);
  }

  void copy_image(const surface_data& from, const surface_data& to) override {
    const int w = to.tex->width, h = to.tex->height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo.get());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit needs separate read and draw bindings, so the remembered target no longer holds.
    // Forgetting it makes the next target call bind again, even for the same surface.
    bound_fbo_ = ~0u;
  }

  // Sets all that a draw of op needs except the target and the scissor: program, matrix, textures,
  // blending and data. draw_range then draws parts of the uploaded indices, so one upload can
  // serve several ranges.
  void prepare_draw(int shader_id, shader_data& sh, const gl_op& op, const gpu_vertex* vertices,
                    const std::uint32_t* indices) override {
    use_program(shader_id, sh);
    // A uniform keeps its value in its program across binds, so the last matrix is remembered per
    // shader and sent only when it differs. A location of -1 means the program has no active
    // u_matrix.
    if (sh.u_matrix >= 0 && (!sh.gl_matrix_set || sh.gl_matrix != op.matrix)) {
      glUniformMatrix4fv(sh.u_matrix, 1, GL_FALSE, op.matrix.data());
      sh.gl_matrix = op.matrix;
      sh.gl_matrix_set = true;
    }
    for (const auto& [unit, tex] : op.samplers) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, tex ? tex->tex.get() : 0);
    }
    // Unit 0 comes last so that it is the active one afterwards; other methods bind textures
    // without choosing a unit and would otherwise replace one of the samplers.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
    if (blend_now_ != static_cast<int>(op.blend)) {
      apply_blend_gl(op.blend);
      blend_now_ = static_cast<int>(op.blend);
    }
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    // Giving the buffer new storage each time lets the driver keep the old data for draws still in
    // progress instead of waiting for them. The attribute layout stays valid because the buffer
    // object is the same.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(op.vertex_count * sizeof(gpu_vertex)),
                 vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(op.index_count * sizeof(std::uint32_t)), indices,
                 GL_STREAM_DRAW);
  }

  void draw_range(std::uint32_t from, std::uint32_t to) override {
    if (to <= from) return;
    // from and to count indices, but GL wants a byte offset into the bound index buffer: the range
    // 6 to 12 draws 6 indices from byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(from) * sizeof(std::uint32_t)));
  }

  // Puts back the framebuffer and unit 0 texture after other work in the middle of a draw.
  // bound_fbo_ must still name a real target, so no copy_image or forget_target may come between
  // target and this call.
  void resume_draw(const gl_op& op) override {
    glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
  }

  bool shows_window() override { return plat_.shows_window(); }
  bool take_redraw_request() override { return plat_.take_redraw_request(); }

  // Copies only the given rectangles, in surface coordinates with y downwards, either through
  // memory or by blitting. Once one fails, no further rectangle is handed to the platform and the
  // result is false.
  bool show_rects(const surface_data& win, const std::vector<std::array<int, 4>>& rects) override {
    const unsigned target = plat_.window_framebuffer();
    const int h = win.tex->height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, win.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    bool shown = true;
    if (plat_.puts_rects()) {
      // The surface's rows run top-down like the window's: read back as they lie.
      int win_w = 0, win_h = 0;
      plat_.drawable_size(win_w, win_h);
      for (const auto& [cx, cy, cw, ch] : rects) {
        const std::uint32_t* rows = read_bound_rows({cx, cy, cw, ch});
        // The offset keeps the surface at the window's lower edge when their heights differ, as
        // the blit below does. For a window 120 high, a surface 100 high and cy = 10, the row is
        // 120 - 100 + 10 = 30.
        shown = shown && plat_.put_rect(cx, win_h - h + cy, cw, ch, rows);
      }
    } else {
      // The window's rows run bottom-up; the surface keeps the top row first.
      for (const auto& [cx, cy, cw, ch] : rects) {
        // Swapped destination y values flip the copy. With h = 100, cy = 10 and ch = 20, surface
        // rows 10 to 30 land on window rows 90 down to 70, and show_rect gets the lower edge, 70.
        glBlitFramebuffer(cx, cy, cx + cw, cy + ch, cx, h - cy, cx + cw, h - cy - ch,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shown = shown && plat_.show_rect(cx, h - cy - ch, cw, ch);
      }
    }
    if (shown) glBindFramebuffer(GL_FRAMEBUFFER, target);
    return shown;
  }

  void show_whole(const surface_data& win, const shader_data* sh) override;
  void swap_buffers() override { plat_.swap_buffers(); }

  const std::uint32_t* read_rows(const surface_data& s, const std::array<int, 4>& r) override {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo.get());
    return read_bound_rows(r);
  }

  // Takes the same BGRA layout that read_rows returns, so rows read from a surface can be written
  // back unchanged.
  void write_rows(const surface_data& s, const std::array<int, 4>& r,
                  const std::uint32_t* rows) override {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.tex->tex.get());
    glTexSubImage2D(GL_TEXTURE_2D, 0, r[0], r[1], r[2], r[3], GL_BGRA, GL_UNSIGNED_BYTE, rows);
  }

  // A driver may put off new bindings until something is drawn. The empty draw makes it take up
  // this framebuffer, program and texture in place of the earlier ones, and glFinish waits until
  // all earlier work is done.
  void release_textures(const surface_data& into, const shader_data& sh,
                        const texture_obj& tex) override {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo.get());
    glUseProgram(sh.program.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.tex.get());
    const gpu_vertex nothing[3] = {};  // one point three times covers no pixel
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof nothing, nothing, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
  }

  void warm_window(const surface_data& app) override {
    const int h = app.tex->height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, app.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plat_.window_framebuffer());
    // Copies one pixel with the same vertical flip as show_whole without a shader, so what the
    // driver has to build for such a blit is built here. With h = 100, surface row 0 goes to
    // window row 99.
    glBlitFramebuffer(0, 0, 1, 1, 0, h, 1, h - 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, plat_.window_framebuffer());
  }

  // Drivers may finish compiling a program only at its first draw, so this makes one ahead of
  // time. Each sampler gets a real texture, and the small viewport keeps the drawing cheap. It
  // changes the viewport, scissor and blending without recording that, so it belongs outside a
  // run.
  void warm_draw(const surface_data& into, const shader_data& sh,
                 const texture_obj& tex) override {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo.get());
    glViewport(0, 0, 4, 4);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(sh.program.get());
    if (sh.u_matrix >= 0) glUniformMatrix4fv(sh.u_matrix, 1, GL_FALSE, identity.data());
    for (const auto& [sampler, unit] : sh.sampler_units) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, tex.tex.get());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.tex.get());
    // One triangle over the whole target, in clip space.
    const gpu_vertex tri[3] = {{-1, -1, 0, 0, 255, 255, 255, 255, {}},
                               {3, -1, 1, 0, 255, 255, 255, 255, {}},
                               {-1, 3, 0, 1, 255, 255, 255, 255, {}}};
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STREAM_DRAW);
    // With the usual blending only: every other mode too would hold some megabytes of programs
    // that most runs never use.
    apply_blend_gl(blend_mode::normal);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Hands the work to the driver without waiting for it to finish.
    glFlush();
  }

 private:
  // The rectangle of the bound read framebuffer, as the window system takes it.
  const std::uint32_t* read_bound_rows(const std::array<int, 4>& r) {
    std::uint32_t* rows = plat_.rect_pixels(r[2], r[3]);
    if (!rows) {
      // Widened before multiplying, so a large rectangle can't overflow int.
      rows_.resize(std::size_t(r[2]) * std::size_t(r[3]));
      rows = rows_.data();
    }
    glReadPixels(r[0], r[1], r[2], r[3], GL_BGRA, GL_UNSIGNED_BYTE, rows);
    return rows;
  }

  platform& plat_;
  int max_texture_size_ = 0;
  gl_vertex_array vao_;
  gl_buffer vbo_, ibo_;
  std::vector<std::uint32_t> rows_;  // a rectangle read back for the window
  // What run_ops has bound since run_begin (~0u, -2, -1: nothing known).
  GLuint bound_fbo_ = ~0u;
  int program_ = -2;
  int blend_now_ = -1;
  int scissored_ = -1;
};

// Compiles both stages, links them, then records the active uniforms in sd by name and by location
// and gives each extra 2D sampler a texture unit. On failure error says which step failed. The new
// program is left in use.
bool gl_backend::build_program(shader_data& sd, const std::string& vertex,
                               const std::string& fragment, std::string& error) {
  const std::string pre = shader_preamble(shader_dialect::gl330);
  gl_shader_object vs = compile(GL_VERTEX_SHADER, pre + vertex, error);
  if (!vs) return false;
  gl_shader_object fs_obj = compile(GL_FRAGMENT_SHADER, pre + fragment, error);
  if (!fs_obj) return false;
  sd.program = gl_program(glCreateProgram());
  const GLuint prog = sd.program.get();
  glAttachShader(prog, vs.get());
  glAttachShader(prog, fs_obj.get());
  // Attribute and output locations take effect only at linking, so they must be bound before it.
  // The numbers match the layout set in the constructor.
  glBindAttribLocation(prog, 0, "a_position");
  glBindAttribLocation(prog, 1, "a_texcoord");
  glBindAttribLocation(prog, 2, "a_colour");
  glBindAttribLocation(prog, 3, "a_data0");
  glBindAttribLocation(prog, 4, "a_data1");
  glBindAttribLocation(prog, 5, "a_data2");
  glBindFragDataLocation(prog, 0, "out_colour");
  glLinkProgram(prog);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(prog, len, nullptr, log.data());
    error = "link: " + log;
    return false;
  }
  // A deleted shader object lives on while it is attached to a program; detaching lets the driver
  // free both stages.
  glDetachShader(prog, vs.get());
  glDetachShader(prog, fs_obj.get());

  // glUniform1i writes to the program in use, so it must be bound before the sampler units are set
  // below.
  glUseProgram(prog);
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  // Unit 0 is kept for u_texture, which prepare_draw fills from op.tex; other samplers get 1 to 15
  // in the order the driver lists them.
  int next_unit = 1;
  for (GLint i = 0; i < count; ++i) {
    char buf[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
    std::string uname(buf, static_cast<std::size_t>(len));
    uniform_info info;
    info.type = type;
    info.size = size;
    info.location = glGetUniformLocation(prog, uname.c_str());
    if (info.location < 0) continue;  // a member of a block, not settable here
    std::string base = uname;
    // GL reports an array by its first element, so "u_list[0]" becomes "u_list". Both spellings
    // are stored, and either finds the same entry.
    if (base.size() > 3 && base.ends_with("[0]")) base.resize(base.size() - 3);
    sd.by_name[base] = info;
    sd.by_name[base + "[0]"] = info;
    sd.by_location[info.location] = info;
    if (type == GL_SAMPLER_2D) {
      if (base == "u_texture") {
        glUniform1i(info.location, 0);
      } else if (next_unit < 16) {
        sd.sampler_units[base] = next_unit;
        glUniform1i(info.location, next_unit);
        ++next_unit;
      }
    }
  }
  sd.u_matrix = glGetUniformLocation(prog, "u_matrix");
  sd.u_texture = glGetUniformLocation(prog, "u_texture");
  return true;
}

// Shows the whole surface upside down in GL's terms, by a flipping blit when sh is null, otherwise
// by drawing a textured quad. Both leave the window's framebuffer bound.
void gl_backend::show_whole(const surface_data& win, const shader_data* sh) {
  const unsigned target = plat_.window_framebuffer();
  const int w = win.tex->width, h = win.tex->height;
  if (!sh) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, win.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The window's rows run bottom-up; the surface keeps the top row first.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return;
  }
  // A flipping blit makes the driver build its own blit program on the first frame (tens of
  // milliseconds on a software rasteriser); a quad drawn with a kept program does the same.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  // The quad must replace the window's pixels; with blending on, the surface's alpha would mix in
  // what was there before.
  glDisable(GL_BLEND);
  glUseProgram(sh->program.get());
  // The corners are already in clip space, so the matrix must leave them alone.
  glUniformMatrix4fv(sh->u_matrix, 1, GL_FALSE, identity.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, win.tex->tex.get());
  // Clip space directly; the window's top edge shows the surface's first row.
  const gpu_vertex quad[4] = {{-1, 1, 0, 0, 255, 255, 255, 255, {}},
                              {1, 1, 1, 0, 255, 255, 255, 255, {}},
                              {1, -1, 1, 1, 255, 255, 255, 255, {}},
                              {-1, -1, 0, 1, 255, 255, 255, 255, {}}};
  // Two triangles share the diagonal from corner 0, top left, to corner 2, bottom right.
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

}  // namespace

// Needs a current context, both for the version query and for the constructor. On an older context
// it returns null and fills error. The back end keeps a reference to plat, which must outlive it.
std::unique_ptr<backend> make_gl_backend(platform& plat, std::string& error) {
  // The version is major times ten plus minor, so 3.2 reads as 32, is refused, and is split back
  // into "3.2" for the message.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " +
            std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  return std::make_unique<gl_backend>(plat);
}

}  // namespace px::gfx
