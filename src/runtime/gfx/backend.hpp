#pragma once
// What the renderer's bookkeeping runs on: OpenGL, or nothing at all (the null back end, for
// tests of game code and tools). Inside of the renderer; not for its users.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/gfx/image.hpp"

namespace px {
class platform;
}

namespace px::gfx {

struct texture_obj;
struct surface_data;
struct shader_data;

class backend {
 public:
  virtual ~backend() = default;

  // Whether drawing reaches pixels. Without (the null back end) the batch, the frame's
  // operations and their comparison are never made: sprites, surfaces, shaders, targets and
  // the camera keep their bookkeeping, and that is all.
  virtual bool draws() const = 0;

  virtual void window_size(int& w, int& h) const = 0;
  // The window in pixels (larger than window_size on a high-density screen).
  virtual void drawable_size(int& w, int& h) const = 0;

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
};

std::unique_ptr<backend> make_gl_backend(platform& plat);
// Its window is w x h.
std::unique_ptr<backend> make_null_backend(int w, int h);

}  // namespace px::gfx
