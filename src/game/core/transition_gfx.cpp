/*
 * Draws screen transitions with the game's renderer: it copies the game image to a surface that
 * serves as the photograph, then composes each swap_frame from that surface and the live game
 * image. A plain cross-fade takes one shader pass; any other frame is two stretched draws, blurred
 * for the slide. Shaders are looked up at first use, and a missing one costs only the single pass
 * or the blur. The renderer is held by reference and must outlive the object.
 */
#include "game/core/transition_gfx.hpp"

#include <algorithm>

#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

class gfx_transition_drawing final : public transition_drawing {
 public:
  explicit gfx_transition_drawing(gfx::renderer& r) : r_(r) {}

  // The photograph is a surface: copied on the GPU, never read back or scanned.
  int screen_to_sprite() override {
    const int app = r_.application_surface();
    if (!r_.surface_exists(app)) return -1;
    const int photo = r_.surface_create(r_.surface_width(app), r_.surface_height(app));
    if (photo == gfx::no_surface) return -1;
    // The copy runs without blending or shader, so the pixels arrive unchanged, alpha included.
    // The caller's blend mode and shader are restored after pop_target.
    const gfx::blend_mode saved_blend = r_.blend();
    const int saved_shader = r_.shader_current();
    r_.push_target(photo);
    r_.set_blend(gfx::blend_mode::off);
    r_.shader_reset();
    r_.draw_surface_ext(app, 0, 0, 1, 1, gfx::c_white, 1);
    r_.pop_target();
    r_.set_blend(saved_blend);
    // An id that names no shader is skipped, which leaves the reset above in force.
    if (r_.shader_exists(saved_shader)) r_.shader_set(saved_shader);
    return photo;
  }
  bool sprite_exists(int photo) const override { return r_.surface_exists(photo); }
  void delete_sprite(int photo) override { r_.surface_free(photo); }

  // Runs inside the renderer's composition: the target is the window, in window pixels.
  void compose(const swap_frame& f, int photo) override {
    const int live = r_.application_surface();
    const bool has_photo = f.draw_photo && photo >= 0;
    // The single pass draws one rectangle, so both images must coincide and be sharp. The shader
    // is asked for last: a slide never looks it up.
    if (has_photo && f.blend_live && !f.blur && f.photo_x == f.live_x && f.photo_y == f.live_y &&
        crossfade_shader() != gfx::no_shader) {
      compose_crossfade(f, photo, live);
      return;
    }
    if (f.clear_black) r_.clear(gfx::c_black, 1);
    if (f.blur) {
      const int shader = blur_shader();
      if (shader != gfx::no_shader) {
        r_.shader_set(shader);
        r_.set_uniform_f("blur_lvl", static_cast<float>(f.blur_lvl));
        // One texel of the photograph, so 1920 pixels give 1/1920. Without a photograph the
        // frame's width stands in, and the max keeps the divisor at 1 or more.
        const double texture_w = has_photo ? r_.surface_width(photo) : f.width;
        r_.set_uniform_f("pixel_size", static_cast<float>(1.0 / std::max(1.0, texture_w)));
      }
    }
    r_.set_blend(gfx::blend_mode::off);
    if (has_photo) {
      r_.draw_surface_stretched(photo, f.photo_x, f.photo_y, f.width, f.height, gfx::c_white, 1);
    }
    // Only a cross-fade blends here: at live_alpha 0.3 an opaque live image lets 70% of the
    // photograph through. The slide's images lie side by side and just overwrite.
    if (f.blend_live) r_.set_blend(gfx::blend_mode::normal);
    r_.draw_surface_stretched(live, f.live_x, f.live_y, f.width, f.height, gfx::c_white,
                              f.live_alpha);
    r_.set_blend(gfx::blend_mode::normal);
    if (f.blur) r_.shader_reset();
  }

 private:
  // One pass instead of the photograph and then the live image blended over it.
  void compose_crossfade(const swap_frame& f, int photo, int live) {
    r_.shader_set(crossfade_);
    r_.set_sampler_surface("s_photo", photo);
    r_.set_blend(gfx::blend_mode::off);
    r_.draw_surface_stretched(live, f.live_x, f.live_y, f.width, f.height, gfx::c_white,
                              f.live_alpha);
    // Drawn; the shader lets go of the photograph, which ends with the transition.
    r_.set_sampler_surface("s_photo", live);
    r_.set_blend(gfx::blend_mode::normal);
    r_.shader_reset();
  }

  int blur_shader() {
    // The flag allows one lookup, so a missing shader is not searched for again on every frame.
    if (blur_ == gfx::no_shader && !blur_tried_) {
      blur_tried_ = true;
      blur_ = r_.shader("shd_hrz_blur");
    }
    return blur_;
  }
  int crossfade_shader() {
    if (crossfade_ == gfx::no_shader && !crossfade_tried_) {
      crossfade_tried_ = true;
      crossfade_ = r_.shader("shd_crossfade");
    }
    return crossfade_;
  }

  gfx::renderer& r_;
  int blur_ = gfx::no_shader;
  bool blur_tried_ = false;
  int crossfade_ = gfx::no_shader;
  bool crossfade_tried_ = false;
};

}  // namespace

std::unique_ptr<transition_drawing> make_transition_drawing(gfx::renderer& r) {
  return std::make_unique<gfx_transition_drawing>(r);
}

}  // namespace px
