// The driver's programs built ahead: a software rasteriser compiles a program for each way of
// drawing the first time it is used, which costs tens of milliseconds and a jump in memory in
// the middle of a frame (the first hint, the first rectangle sent alone). Frames at rest build
// them one at a time instead: the window's rectangle copy, then each shader of the shader
// folder drawn once.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {

std::vector<std::string> shader_names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".fsh") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end(), std::greater<>());  // taken from the back
  return names;
}

}  // namespace

void renderer::impl::warm_up_step() {
  if (warm_step < 0) return;
  if (warm_step == 0) {
    // A rectangle sent alone to the window: one pixel of what it already shows, into the back
    // buffer, which only the rectangles sent later show.
    const surface_data* app = surface(app_surface);
    if (!app || !dev->shows_window()) {
      warm_step = 1;
    } else if (window_is_game_image && window_shown_w == app->tex->width &&
               window_shown_h == app->tex->height) {
      dev->warm_window(*app);
      warm_step = 1;
    }
    if (warm_step == 1) warm_shaders = shader_names(shader_dir);
    return;
  }
  if (warm_shaders.empty()) {
    warm_step = -1;
    if (surface_data* t = surface(warm_target)) *t = surface_data{};
    warm_target = no_surface;
    return;
  }
  const std::string name = warm_shaders.back();
  warm_shaders.pop_back();
  const int id = load_shader(name);
  const shader_data* sh = shader(id);
  const sprite_data* white = sprite(white_sprite);
  if (!sh || !white || !white->tex) return;
  if (!surface(warm_target)) {
    surface_data s;
    if (!dev->make_surface(s, 4, 4)) {
      warm_step = -1;
      return;
    }
    s.used = true;
    surfaces.push_back(std::move(s));
    warm_target = static_cast<int>(surfaces.size() - 1);
  }
  dev->warm_draw(*surface(warm_target), *sh, *white->tex);
  shader(id)->gl_matrix_set = false;
}

}  // namespace px::gfx
