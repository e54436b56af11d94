// The driver's programs built ahead: a software rasteriser compiles a program for each way of
// drawing the first time it is used, which costs tens of milliseconds and a jump in memory in
// the middle of a frame (the first hint, the first rectangle sent alone). Frames at rest build
// them one at a time instead: the window's rectangle copy, then each shader of the shader
// folder drawn once.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/platform/platform.hpp"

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
    if (!app || !plat->shows_window()) {
      warm_step = 1;
    } else if (window_is_game_image && window_shown_w == app->tex->width &&
               window_shown_h == app->tex->height) {
      const int h = app->tex->height;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, app->fbo.get());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plat->window_framebuffer());
      glBlitFramebuffer(0, 0, 1, 1, 0, h, 1, h - 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, plat->window_framebuffer());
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
  const surface_data* t = surface(warm_target);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo.get());
  glViewport(0, 0, 4, 4);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(sh->program.get());
  static constexpr std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0,
                                                  0, 0, 1, 0, 0, 0, 0, 1};
  if (sh->u_matrix >= 0) glUniformMatrix4fv(sh->u_matrix, 1, GL_FALSE, identity.data());
  shader(id)->gl_matrix_set = false;
  for (const auto& [sampler, unit] : sh->sampler_units) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, white->tex->tex.get());
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white->tex->tex.get());
  // One triangle over the whole target, in clip space.
  const gpu_vertex tri[3] = {{-1, -1, 0, 0, 255, 255, 255, 255, {}},
                             {3, -1, 1, 0, 255, 255, 255, 255, {}},
                             {-1, 3, 0, 1, 255, 255, 255, 255, {}}};
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STREAM_DRAW);
  // With the usual blending only: every other mode too would hold some megabytes of programs
  // that most runs never use.
  apply_blend_gl(blend_mode::normal);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glFlush();
}

}  // namespace px::gfx
