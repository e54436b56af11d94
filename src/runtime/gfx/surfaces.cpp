// Surfaces: framebuffer objects with a texture, the target stack, clearing and read-back.
#include <algorithm>
#include <cstring>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {
// Inclusive limit for either side: surface_create() refuses 16385, and surface_resize() returns
// without a change.
constexpr int max_surface_side = 16384;
}

// An id is an index into surfaces; a negative id, one past the end and a freed slot all give null.
// The pointer refers to the stored element, so fetch it again after anything that appends a
// surface.
surface_data* renderer::impl::surface(int id) {
  if (id < 0 || id >= static_cast<int>(surfaces.size())) return nullptr;
  surface_data& s = surfaces[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}
const surface_data* renderer::impl::surface(int id) const {
  if (id < 0 || id >= static_cast<int>(surfaces.size())) return nullptr;
  const surface_data& s = surfaces[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}

// The new surface goes at the end and its index becomes the id. Slots emptied by surface_free()
// are not refilled here, so creating a surface does not give a stale id a new meaning.
int renderer::surface_create(int width, int height) {
  impl& m = *p_;
  if (width <= 0 || height <= 0 || width > max_surface_side || height > max_surface_side) {
    m.log_once("surf-size", "surface size out of range: " + std::to_string(width) + " x " +
                                std::to_string(height));
    return no_surface;
  }
  m.flush();
  surface_data s;
  const bool ok = m.dev->make_surface(s, width, height);
  // The top target is bound again before ok is tested, so the failure path also leaves later
  // drawing on the right framebuffer.
  if (!m.targets.empty()) m.bind_target(m.targets.back());
  if (!ok) {
    m.log_once("surf-fbo", "framebuffer incomplete for a surface");
    return no_surface;
  }
  s.used = true;
  m.surfaces.push_back(std::move(s));
  return static_cast<int>(m.surfaces.size() - 1);
}

bool renderer::surface_exists(int surface) const { return p_->surface(surface) != nullptr; }

void renderer::surface_free(int surface) {
  impl& m = *p_;
  if (surface == m.app_surface || surface == m.window_surface) return;
  surface_data* s = m.surface(surface);
  if (!s) return;
  // Kept draws into it still name its framebuffer; those that only sample it hold its texture.
  m.flush();
  // Ops from ops_done onwards are still waiting. If one of them draws into this surface, sync()
  // has to come before its framebuffer goes.
  const bool drawn_into = std::any_of(
      m.ops.begin() + static_cast<std::ptrdiff_t>(m.ops_done), m.ops.end(),
      [&](const gl_op& op) { return op.what != gl_op::kind::uniform && op.surface == surface; });
  if (drawn_into) m.sync();
  for (const target_state& t : m.targets) {
    if (t.surface == surface) {
      m.log_once("free-target", "a surface was freed while being drawn into");
      break;
    }
  }
  m.flush();
  // A surface can sit in the stack more than once, so all its entries go; whatever is then on top
  // must be bound.
  std::erase_if(m.targets, [&](const target_state& t) { return t.surface == surface; });
  *s = surface_data{};
  if (!m.targets.empty()) {
    m.bind_target(m.targets.back());
  }
}

int renderer::surface_width(int surface) const {
  const surface_data* s = p_->surface(surface);
  return s ? s->tex->width : 0;
}
int renderer::surface_height(int surface) const {
  const surface_data* s = p_->surface(surface);
  return s ? s->tex->height : 0;
}

// The id survives a resize but the pixels are not copied over. If the new surface cannot be made,
// the old one stays in place with its old size.
void renderer::surface_resize(int surface, int width, int height) {
  impl& m = *p_;
  surface_data* s = m.surface(surface);
  if (!s || width <= 0 || height <= 0 || width > max_surface_side ||
      height > max_surface_side) {
    return;
  }
  // Asking for the current size returns here, which keeps the picture.
  if (s->tex->width == width && s->tex->height == height) return;
  m.flush();
  m.before_drawing_into(surface);
  // Kept draws into it still name its framebuffer; those that only sample it hold its texture.
  m.flush();
  const bool drawn_into = std::any_of(
      m.ops.begin() + static_cast<std::ptrdiff_t>(m.ops_done), m.ops.end(),
      [&](const gl_op& op) { return op.what != gl_op::kind::uniform && op.surface == surface; });
  if (drawn_into) m.sync();
  surface_data fresh;
  if (!m.dev->make_surface(fresh, width, height)) {
    m.log_once("surf-fbo", "framebuffer incomplete for a surface");
  } else {
    fresh.used = true;
    *s = std::move(fresh);
  }
  // Needed when the resized surface is itself the top target, since its framebuffer has just been
  // replaced.
  if (!m.targets.empty()) m.bind_target(m.targets.back());
}

bool renderer::push_target(int surface) {
  impl& m = *p_;
  const surface_data* s = m.surface(surface);
  if (!s) {
    m.log_once("push" + std::to_string(surface),
               "drawing into a surface that does not exist (" + std::to_string(surface) + ")");
    return false;
  }
  // The view starts at one unit per pixel: a 320 x 200 surface gets the view 0, 0, 320, 200. On a
  // false return nothing was pushed, so the caller must not pop.
  m.push_target_state(surface, view_rect{0, 0, double(s->tex->width), double(s->tex->height)});
  return true;
}

void renderer::pop_target() {
  impl& m = *p_;
  if (m.targets.empty()) return;
  // Flushed before the pop, while the target that the batched drawing was meant for is still on
  // top.
  m.flush();
  m.targets.pop_back();
  if (!m.targets.empty()) m.bind_target(m.targets.back());
}

int renderer::current_target() const {
  const impl& m = *p_;
  if (m.targets.empty()) return no_surface;
  const int s = m.targets.back().surface;
  // Drawing to the window is reported as no_surface, the same answer as for an empty stack.
  return s == m.window_surface ? no_surface : s;
}

void renderer::clear(std::uint32_t colour, double alpha) {
  impl& m = *p_;
  m.flush();
  if (m.targets.empty()) return;
  const int target = m.targets.back().surface;
  if (target == m.window_surface && m.window_is_game_image) {
    m.window_is_game_image = false;  // all of it is overwritten: no copy needed
  } else {
    m.before_drawing_into(target);
  }
  // Colour bytes become 0..1, so 0x0000FF gives red 1, green 0, blue 0; an alpha of 1.5 is cut to
  // 1.
  const std::array<float, 4> rgba{static_cast<float>(colour_red(colour)) / 255.0f,
                                  static_cast<float>(colour_green(colour)) / 255.0f,
                                  static_cast<float>(colour_blue(colour)) / 255.0f,
                                  static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
  surface_data* s = m.surface(target);
  // A surface that holds nothing but this same clear needs no second one; within a frame the
  // skipped clear is still noted in cleared_in_frame.
  if (s && s->only_cleared && s->cleared_to == rgba) {
    if (m.in_frame) m.cleared_in_frame.push_back(target);
    return;
  }
  gl_op op;
  op.what = gl_op::kind::clear;
  op.surface = target;
  op.colour = rgba;
  m.record(std::move(op));
  // Remembered for the shortcut above, which holds only as long as whatever draws into the surface
  // resets only_cleared.
  if (s) {
    s->only_cleared = true;
    s->cleared_to = rgba;
  }
}

// Clears to black with alpha 0, so all four channels end up zero.
void renderer::clear_zero() { clear(0, 0); }

// The order matters: flush() hands over the batched drawing, the window gets its copy of the game
// image, and sync() finishes the waiting ops before pixels are read. A rectangle wholly outside
// the surface still succeeds, with an all-zero image.
bool renderer::impl::read_pixels(int surf, int x, int y, int w, int h, rgba_image& out) {
  const surface_data* s = surface(surf);
  if (!s || w <= 0 || h <= 0) return false;
  flush();
  if (surf == window_surface) copy_game_image_to_window();
  sync();
  out = make_image(w, h);
  // Only the part inside the surface is read; the rest stays zero.
  const int sx0 = std::max(0, x), sy0 = std::max(0, y);
  // With x = -10, w = 50 and a surface 100 wide, columns 0 to 39 are read and land in out from
  // column 10 on.
  const int sx1 = std::min(s->tex->width, x + w), sy1 = std::min(s->tex->height, y + h);
  if (sx1 > sx0 && sy1 > sy0)
    dev->read_surface(*s, sx0, sy0, sx1 - sx0, sy1 - sy0, w, out.at(sx0 - x, sy0 - y));
  return true;
}

bool renderer::surface_read(int surface, int x, int y, int width, int height,
                            rgba_image& out) {
  return p_->read_pixels(surface, x, y, width, height, out);
}

bool renderer::surface_save_png(int surface, int x, int y, int width, int height,
                                const std::string& path, std::string& error) {
  std::vector<std::uint8_t> png;
  // The path doubles as the name in the error text, and no file is written unless the encoding
  // succeeded.
  return surface_png(surface, x, y, width, height, png, error, path) && write_png_file(path, png, error);
}

bool renderer::surface_png(int surface, int x, int y, int width, int height,
                           std::vector<std::uint8_t>& png, std::string& error,
                           const std::string& name) {
  // A device that cannot deliver pictures gives its reason here, before any pixels are read.
  if (const std::string why = p_->dev->no_pictures(); !why.empty()) {
    error = why + ": " + name + " not written";
    return false;
  }
  rgba_image img;
  if (!surface_read(surface, x, y, width, height, img)) {
    error = "no such surface or empty rectangle";
    return false;
  }
  return encode_png(img, png, error);
}

// Without a window surface the image comes back empty, which screenshot() reports as no frame
// drawn yet.
rgba_image renderer::read_window() {
  impl& m = *p_;
  rgba_image img;
  const surface_data* s = m.surface(m.window_surface);
  if (!s) return img;
  m.read_pixels(m.window_surface, 0, 0, s->tex->width, s->tex->height, img);
  return img;
}

bool renderer::screenshot(const std::string& path, std::string& error) {
  if (const std::string why = p_->dev->no_pictures(); !why.empty()) {
    error = why + ": " + path + " not written";
    return false;
  }
  rgba_image img = read_window();
  if (img.empty()) {
    error = "no frame has been drawn yet";
    return false;
  }
  // The window image is opaque; drop whatever alpha the composition left.
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return save_png(path, img, error);
}

// Draws the app surface into a scratch surface, makes a sprite of that and frees the scratch
// again. The caller's blend mode and shader are put back afterwards.
int renderer::screen_to_sprite() {
  impl& m = *p_;
  const surface_data* app = m.surface(m.app_surface);
  if (!app) return no_sprite;
  // Size taken now, because surface_create() appends to surfaces and app may not be valid after
  // it.
  const int w = app->tex->width, h = app->tex->height;
  const int scratch = surface_create(w, h);
  if (scratch == no_surface) return no_sprite;
  const blend_mode saved_blend = m.blend;
  const int saved_shader = m.current_shader;
  push_target(scratch);
  clear(c_white, 1);
  // With blending off and no shader set, the copy replaces the white clear, alpha included,
  // instead of mixing with it.
  set_blend(blend_mode::off);
  shader_reset();
  draw_surface_ext(m.app_surface, 0, 0, 1, 1, c_white, 1);
  pop_target();
  set_blend(saved_blend);
  // If no shader was current, or it no longer exists, the reset state simply stays.
  if (shader_exists(saved_shader)) shader_set(saved_shader);
  // The origin is the middle, rounded down: 1024 x 575 gives 512, 287.
  const int sprite = sprite_from_surface(scratch, 0, 0, w, h, w / 2, h / 2);
  surface_free(scratch);
  return sprite;
}

}  // namespace px::gfx
