// The renderer's core: creation, targets and projection, blending, the window image.
#include <algorithm>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/driver_pages.hpp"
#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/shader_source.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

namespace {

// The picture shown for a sprite that failed to load: a magenta and white checkerboard
// with a dark frame, loud enough to be noticed, harmless to a child.
rgba_image placeholder_image() {
  constexpr int size = 64;
  rgba_image img = make_image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = img.at(x, y);
      const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      // Squares are 8 pixels wide and alternate by the parity of column plus row: (4, 4) gives 0
      // and is magenta, (12, 4) gives 1 and is white.
      const bool check = ((x / 8) + (y / 8)) % 2 == 0;
      const std::uint32_t c = edge ? 0x202020u : check ? 0xFF00FFu : 0xFFFFFFu;
      // The colour word holds red in its low byte, so it is unpacked from the bottom up.
      p[0] = static_cast<std::uint8_t>(c & 255u);
      p[1] = static_cast<std::uint8_t>((c >> 8) & 255u);
      p[2] = static_cast<std::uint8_t>((c >> 16) & 255u);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

std::unique_ptr<renderer> renderer::create(platform& plat, std::string& error) {
  return create(plat, PIXTERS_SHADER_DIR, error);
}

std::unique_ptr<renderer> renderer::create(platform& plat, const std::string& shader_dir,
                                           std::string& error) {
  auto p = std::make_unique<impl>();
  p->dev = make_gl_backend(plat, error);
  if (!p->dev) return nullptr;
  p->plat = &plat;
  p->shader_dir = shader_dir;
  p->max_texture_size = p->dev->max_texture_size();

  // The renderer is made before setup is complete because the steps below call its own methods.
  // From here p is empty and the state is reached through m; an early return destroys the
  // half-built renderer along with it.
  std::unique_ptr<renderer> r(new renderer(std::move(p)));
  impl& m = *r->p_;
  m.default_shader = r->shader("shd_default");
  if (m.default_shader == no_shader) {
    // Damaged shader files must not keep the game from starting: draw plainly instead.
    log_line("renderer: shd_default from " + shader_dir +
             " does not build; using the built-in plain shader");
    std::string why;
    m.default_shader =
        m.build_shader("shd_default", builtin_default_vertex, builtin_default_fragment, why);
  }
  if (m.default_shader == no_shader) {
    error = "the built-in default shader does not build";
    return nullptr;
  }
  m.current_shader = m.default_shader;
  m.placeholder = m.make_sprite(placeholder_image(), 1, 32, 32);
  m.white_sprite = m.make_sprite(make_image(1, 1, c_white, 255), 1, 0, 0);
  int w = 0, h = 0;
  plat.window_size(w, h);
  // A window reporting zero size still gets a game image of at least one pixel each way.
  m.port_w = std::max(1, w);
  m.port_h = std::max(1, h);
  m.app_surface = r->surface_create(m.port_w, m.port_h);
  if (m.app_surface == no_surface) {
    error = "cannot create the game image";
    return nullptr;
  }
  m.apply_blend();
  release_start_code_pages();
  return r;
}

// Follows the same order as create(), but the port size comes from the caller instead of a window,
// and no step is checked for failure, so there is no error to report.
std::unique_ptr<renderer> renderer::create_null(int port_w, int port_h) {
  auto p = std::make_unique<impl>();
  p->port_w = std::max(1, port_w);
  p->port_h = std::max(1, port_h);
  p->dev = make_null_backend(p->port_w, p->port_h);
  p->max_texture_size = p->dev->max_texture_size();
  std::unique_ptr<renderer> r(new renderer(std::move(p)));
  impl& m = *r->p_;
  m.default_shader = r->shader("shd_default");
  m.current_shader = m.default_shader;
  m.placeholder = m.make_sprite(placeholder_image(), 1, 32, 32);
  m.white_sprite = m.make_sprite(make_image(1, 1, c_white, 255), 1, 0, 0);
  m.app_surface = r->surface_create(m.port_w, m.port_h);
  return r;
}

bool renderer::is_null() const { return !p_->dev->draws(); }

renderer::renderer(std::unique_ptr<impl> p) : p_(std::move(p)) {}
renderer::~renderer() {
  // Custom sprites (skeletons) delete sprites of their own as they go: let them go first,
  // while the renderer is still whole.
  if (!p_) return;
  for (auto& s : p_->sprites) {
    // The custom part leaves its slot before it is destroyed, so sprite deletions made by its
    // destructor find the slot already empty of it.
    auto custom = std::move(s.custom);
    custom.reset();
  }
}

// ---------------------------------------------------------------------------------------
// impl helpers

void renderer::impl::log_once(const std::string& key, const std::string& line) {
  // insert() reports true only for a new key, so the key alone decides: a different line under a
  // known key is not logged.
  if (logged.insert(key).second) log_line("gfx: " + line);
}

void renderer::impl::window_size(int& w, int& h) const { dev->window_size(w, h); }
void renderer::impl::drawable_size(int& w, int& h) const { dev->drawable_size(w, h); }

// Blending reaches GL with each draw (see gl_op).
void renderer::impl::apply_blend() {}

void renderer::impl::bind_target(const target_state& t) {
  const surface_data* s = surface(t.surface);
  // A view of zero size gets scale 0 instead of a division by zero.
  if (!s) return;
  // Surfaces keep their top row first in memory: layout y = view.y lands on GL row 0.
  const double sx = t.view.w != 0 ? 2.0 / t.view.w : 0;
  const double sy = t.view.h != 0 ? 2.0 / t.view.h : 0;
  matrix = {};
  matrix[0] = static_cast<float>(sx);
  matrix[5] = static_cast<float>(sy);
  matrix[10] = 1;
  // Maps the view's left edge to -1 and its right edge to 1. With x = 100 and w = 800 the scale is
  // 0.0025 and this term is -1.25, so 100 lands on -1 and 900 on 1. The y axis works the same way.
  matrix[12] = static_cast<float>(-1.0 - t.view.x * sx);
  matrix[13] = static_cast<float>(-1.0 - t.view.y * sy);
  matrix[15] = 1;
}

void renderer::impl::push_target_state(int surf, const view_rect& view) {
  // Pending draws belong to the previous target and matrix, so they go out before either changes.
  flush();
  targets.push_back({surf, view});
  bind_target(targets.back());
}

void renderer::impl::copy_game_image_to_window() {
  if (!window_is_game_image) return;
  // Cleared before the surfaces are checked, so each time the flag is set leads to one copy at
  // most, and a missing surface just drops it.
  window_is_game_image = false;
  if (!surface(app_surface) || !surface(window_surface)) return;
  if (surface_data* win = surface(window_surface)) win->only_cleared = false;
  ++stats.window_copies;
  gl_op op;
  op.what = gl_op::kind::copy_to_window;
  record(std::move(op));
}

void renderer::impl::show_in_window(const surface_data& win) {
  if (present_shader == no_shader && !present_tried) {
    // Marked before building, so a shader that fails is logged once and not rebuilt on later
    // calls.
    present_tried = true;
    std::string why;
    present_shader =
        build_shader("(window)", builtin_default_vertex, builtin_default_fragment, why);
    if (present_shader == no_shader) log_line("renderer: no window shader (" + why + ")");
  }
  dev->show_whole(win, shader(present_shader));
}

void renderer::impl::release_driver_textures() {
  const shader_data* sh = shader(default_shader);
  const sprite_data* white = sprite(white_sprite);
  const surface_data* app = surface(app_surface);
  // The backend call takes all three by reference, so nothing is released unless each of them
  // exists.
  if (!sh || !white || !white->tex || !app) return;
  dev->release_textures(*app, *sh, *white->tex);
  if (!targets.empty()) bind_target(targets.back());
}

void renderer::impl::before_drawing_into(int surf) {
  // While the flag is set, the window's picture is the game image, not yet copied. Drawing into
  // either one would make them differ, so the copy has to be recorded first.
  if (window_is_game_image && (surf == window_surface || surf == app_surface)) {
    copy_game_image_to_window();
  }
}

// ---------------------------------------------------------------------------------------
// Camera, port, window

void renderer::set_camera(const view_rect& view) {
  impl& m = *p_;
  m.camera = view;
  // The camera is always stored, but the projection changes at once only when the game image is
  // the sole target. With another surface pushed on top, the current matrix is left alone.
  if (!m.targets.empty() && m.targets.size() == 1 && m.targets.back().surface == m.app_surface) {
    m.flush();
    m.targets.back().view = view;
    m.bind_target(m.targets.back());
  }
}
const view_rect& renderer::camera() const { return p_->camera; }

void renderer::set_port(int width, int height) {
  impl& m = *p_;
  // A size below one is ignored and the previous port stays in force.
  if (width < 1 || height < 1) return;
  m.port_w = width;
  m.port_h = height;
  m.refit_for_view();
}
int renderer::port_width() const { return p_->port_w; }
int renderer::port_height() const { return p_->port_h; }
int renderer::application_surface() const { return p_->app_surface; }
void renderer::window_size(int& width, int& height) const { p_->window_size(width, height); }

void renderer::compose_offset(double& dx, double& dy) const {
  int w = 0, h = 0;
  p_->window_size(w, h);
  // Half the leftover space on each axis centres the port: a 1920 by 1080 window with a 1440 by
  // 1080 port gives 240 and 0. The offset is negative when the port is larger than the window.
  dx = (w - p_->port_w) / 2.0;
  dy = (h - p_->port_h) / 2.0;
}

void renderer::set_auto_present(bool on) { p_->auto_present = on; }
bool renderer::auto_present() const { return p_->auto_present; }
void renderer::set_composer(std::function<void()> composer) { p_->composer = std::move(composer); }
void renderer::set_clear_colour(std::uint32_t colour, double alpha) {
  p_->clear_colour = colour;
  p_->clear_alpha = alpha;
}

// Changes the view of the top target, whichever surface that is, and leaves the stored camera as
// it was. Without a target it does nothing.
void renderer::set_projection(const view_rect& view) {
  impl& m = *p_;
  if (m.targets.empty()) return;
  m.flush();
  m.targets.back().view = view;
  m.bind_target(m.targets.back());
}

// ---------------------------------------------------------------------------------------
// Blending

void renderer::set_blend(blend_mode mode) {
  impl& m = *p_;
  // Setting the same mode again returns before the flush, so pending draws are not split
  // needlessly. On a real change they are flushed first, while the old mode still holds.
  if (mode == m.blend) return;
  m.flush();
  m.blend = mode;
  m.apply_blend();
}
blend_mode renderer::blend() const { return p_->blend; }

}  // namespace px::gfx
