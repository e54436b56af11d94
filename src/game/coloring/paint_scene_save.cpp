// The save command of paint_scene: the save map, and on the colouring screen the picture the
// menu shows as the scene's thumbnail.
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
namespace fs = std::filesystem;

void paint_scene::save() {
  auto& c = ctx(*this);
  // Without a key the old map cannot be read, so neither it nor the picture is replaced.
  if (!c.saves().keeps_maps()) return;
  // String keys need a JSON object, so a null or other value is replaced first. In an existing
  // object only the region numbers are overwritten and other keys survive.
  if (!saved_.is_object()) saved_ = nlohmann::json::object();
  for (int n = 0; n < region_count; ++n)
    saved_[std::to_string(n)] = t_.colors[static_cast<std::size_t>(n)];
  std::string error;
  // A failed write is logged and the thumbnail is still drawn, since it is made from the colours
  // in memory.
  if (!c.saves().save_map(scene_, saved_, error)) {
    log_line("save map not written: " + scene_ + " " + error);
  }
  if (setup_.thumbnail) render_picture();
}

void paint_scene::render_picture() {
  auto& c = ctx(*this);
  if (sprite_index < 0) return;
  auto& r = c.gfx();
  const auto file = c.saves().picture(scene_);
  if (file.empty()) return;
  constexpr int width = 1024, height = 575;
  const int surface = r.surface_create(width, height);
  if (surface < 0) return;

  // The start pose, every region in its full colour.
  presave_ind_ = static_cast<int>(std::lround(image_index));
  std::string animation;
  if (!view_.empty()) {
    // A copy, because the name must outlast the switch to "start" and be set again after the
    // drawing.
    animation = std::string(view_.instance().state().animation_name());
    view_.instance().set_animation("start", true);
  }
  const auto full = t_.full_colours();
  r.push_target(surface);
  r.clear(gfx::c_white, 1);
  const auto old_blend = r.blend();
  r.set_blend(gfx::blend_mode::separate_alpha);
  // The name changes before bind_uniforms looks at it. Both steps are repeated with shd_paint
  // after the drawing, so the scene's normal drawing does not go on with the snapshot shader.
  shader_name_ = "shd_paint_snapshot";
  bind_uniforms();
  if (shader_ >= 0) {
    r.shader_set(shader_);
    set_uniforms();
    if (u_.colors >= 0) r.set_uniform_f_array(u_.colors, full);
    const float radius[1] = {1024};
    if (u_.radius >= 0) r.set_uniform_f(u_.radius, radius);
  }
  draw_picture(0);
  // Batched drawing has to go out while the snapshot shader and the surface are still in force.
  r.flush();
  if (shader_ >= 0) r.shader_reset();
  r.pop_target();
  shader_name_ = "shd_paint";
  bind_uniforms();
  r.set_blend(old_blend);
  if (!view_.empty() && !animation.empty()) view_.instance().set_animation(animation, true);

  std::string error;
  // The cut-out reaches 320 pixels to both sides of the picture's x: at x = 512 left is 192, and
  // 641 columns end at 832.
  const int left = static_cast<int>(std::lround(x - 320));
  const int top = static_cast<int>(std::lround(y - 180));
  std::vector<std::uint8_t> png;
  // The file is written only after the encoding succeeded, so a failed one leaves the previous
  // picture in place. Both outcomes go on to free the surface.
  if (!r.surface_png(surface, left, top, 641, 360, png, error, file.string())) {
    log_line("save picture not written: " + error);
  } else if (!c.saves().write(file, {reinterpret_cast<const char*>(png.data()), png.size()},
                              error, atomic_file::folder::must_exist)) {
    log_line("save picture not written: cannot replace " + file.string() + ": " + error);
  }
  r.surface_free(surface);
}

}  // namespace px
