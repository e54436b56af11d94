#pragma once
// What the renderer's bookkeeping runs on: OpenGL, or nothing at all (the null back end, for
// tests of game code and tools). Inside of the renderer; not for its users.
//
// The front end (sprites, surfaces, shaders, the batch and the frame's recording, comparison,
// memory and sending) is the same on both; every operation that meets pixels is one of these.
// The null back end does none of them: it keeps sizes and a sprite's pixels, builds shaders
// without a program (so a batch drawn with one has nothing to run and is dropped), and has no
// window to show a frame in.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gfx/gl_objects.hpp"
#include "runtime/gfx/image.hpp"

namespace px {
class platform;
}

namespace px::gfx {

struct texture_obj;
struct surface_data;
struct shader_data;
struct gl_op;
struct gpu_vertex;

class backend {
 public:
  virtual ~backend() = default;

  // Whether drawing reaches pixels: only renderer::is_null asks (the null renderer's own test).
  virtual bool draws() const = 0;

  virtual void window_size(int& w, int& h) const = 0;
  // The window in pixels (larger than window_size on a high-density screen).
  virtual void drawable_size(int& w, int& h) const = 0;
  // The longest side of a texture the driver takes.
  virtual int max_texture_size() const = 0;

  // A sprite's strip, stored. The null back end keeps the pixels to answer texture_pixels.
  virtual std::shared_ptr<texture_obj> sprite_texture(rgba_image strip) = 0;
  // The whole strip as stored (the caller has flushed what draws into it).
  virtual rgba_image texture_pixels(const texture_obj& t) = 0;
  // Sends a texture's wrap mode (texture_obj::repeat) on.
  virtual void apply_wrap(const texture_obj& t) = 0;

  // A surface of w x h cleared to zero bytes; false when the driver refuses it.
  virtual bool make_surface(surface_data& s, int w, int h) = 0;
  // The rectangle (x, y, w, h), inside the surface, into out with rows of `row` pixels.
  virtual void read_surface(const surface_data& s, int x, int y, int w, int h, int row,
                            std::uint8_t* out) = 0;
  // Empty when surfaces and the window can be saved as pictures; else why not.
  virtual std::string no_pictures() const = 0;

  // A shader file's text; false when it cannot be read. The null back end compiles nothing
  // and reads nothing: every name has a source.
  virtual bool read_source(const std::filesystem::path& path, std::string& text) = 0;
  // Builds the program into sd (its uniforms and samplers too); false with a reason.
  virtual bool build_program(shader_data& sd, const std::string& vertex,
                             const std::string& fragment, std::string& error) = 0;

  // Pictures of the game image (the frame memory's, the prefix picture): a texture of w x h
  // with a framebuffer on it; false when the driver refuses one.
  virtual bool make_picture(gl_texture& tex, gl_framebuffer& fbo, int w, int h) = 0;
  // Copies the rectangle src (x, y, w, h) of one framebuffer to (dx, dy) of another.
  virtual void blit(const gl_framebuffer& from, const gl_framebuffer& to,
                    const std::array<int, 4>& src, int dx, int dy) = 0;
  // Leaves the default framebuffer bound (after the pictures' copies).
  virtual void unbind() = 0;

  // Sending a frame's operations (renderer::impl::run_ops), one at a time. The target, the
  // program, the blending and the scissor are remembered from run_begin to run_end, so that
  // each is sent only when it changes; forget_target after something else bound a framebuffer.
  virtual void run_begin() = 0;
  virtual void run_end() = 0;
  virtual void target(const surface_data& s) = 0;
  virtual void forget_target() = 0;
  // The scissor on (at rect, pixels of the game image) or off.
  virtual void scissor(bool on, const std::array<int, 4>& rect) = 0;
  virtual void clear(const std::array<float, 4>& colour) = 0;
  virtual void use_program(int id, const shader_data& sh) = 0;
  // `count` elements of the uniform's own type, from floats (ints are rounded).
  virtual void uniform(GLint location, GLenum type, const float* values, int count) = 0;
  // The whole of `to` from the same pixels of `from`.
  virtual void copy_image(const surface_data& from, const surface_data& to) = 0;
  // A draw's program, matrix, textures, blending and geometry; then its triangles from index
  // `from` to `to`, as often as needed. resume_draw after something else bound (a picture
  // taken between a draw's triangles).
  virtual void prepare_draw(int shader_id, shader_data& sh, const gl_op& op,
                            const gpu_vertex* vertices, const std::uint32_t* indices) = 0;
  virtual void draw_range(std::uint32_t from, std::uint32_t to) = 0;
  virtual void resume_draw(const gl_op& op) = 0;

  // The window. Whether there is one to show frames in, and whether it asked for a whole
  // frame since the last (uncovered, restored).
  virtual bool shows_window() = 0;
  virtual bool take_redraw_request() = 0;
  // Sends only these rectangles of the window image win (which the window shows as the last
  // frame left it) to the window; false when the window cannot take them alone.
  virtual bool show_rects(const surface_data& win,
                          const std::vector<std::array<int, 4>>& rects) = 0;
  // Draws all of the window image into the window, with the shader when there is one.
  virtual void show_whole(const surface_data& win, const shader_data* sh) = 0;
  virtual void swap_buffers() = 0;
  // The rectangle r (top row first) of a surface as 0xXXRRGGBB words, into the window
  // system's shared room when it has some; null when there are no pixels to read.
  virtual const std::uint32_t* read_rows(const surface_data& s, const std::array<int, 4>& r) = 0;
  // The rectangle r of a surface from rows as read_rows gives them (opaque).
  virtual void write_rows(const surface_data& s, const std::array<int, 4>& r,
                          const std::uint32_t* rows) = 0;

  // The software rasteriser keeps the textures of its last draw until its next one: a draw of
  // nothing with `tex` into `into` lets a deleted texture's memory go now.
  virtual void release_textures(const surface_data& into, const shader_data& sh,
                                const texture_obj& tex) = 0;
  // Builds the driver's program for a rectangle sent to the window (one pixel of what app
  // already shows, into the back buffer that only rectangles sent later show).
  virtual void warm_window(const surface_data& app) = 0;
  // Builds the driver's program for the shader: one triangle with `tex` into `into`.
  virtual void warm_draw(const surface_data& into, const shader_data& sh,
                         const texture_obj& tex) = 0;
};

// Null with a reason when the context lacks OpenGL 3.3.
std::unique_ptr<backend> make_gl_backend(platform& plat, std::string& error);
// Its window is w x h.
std::unique_ptr<backend> make_null_backend(int w, int h);

// The elements of a uniform type (16 for a matrix; 0: not one the renderer writes), and
// whether it is written as integers.
int uniform_components(GLenum type);
bool uniform_is_int(GLenum type);

}  // namespace px::gfx
