#include "game/core/transition_gfx.hpp"

#include <algorithm>

#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

class gfx_transition_drawing final : public transition_drawing {
 public:
  explicit gfx_transition_drawing(gfx::renderer& r) : r_(r) {}

  int screen_to_sprite() override { return r_.screen_to_sprite(); }
  bool sprite_exists(int sprite) const override { return r_.sprite_exists(sprite); }
  void delete_sprite(int sprite) override { r_.sprite_delete(sprite); }

  // Runs inside the renderer's composition: the target is the window, in window pixels.
  void compose(const swap_frame& f, int photo) override {
    const int live = r_.application_surface();
    if (f.clear_black) r_.clear(gfx::c_black, 1);
    if (f.blur) {
      const int shader = blur_shader();
      if (shader != gfx::no_shader) {
        r_.shader_set(shader);
        r_.set_uniform_f("blur_lvl", static_cast<float>(f.blur_lvl));
        const double texture_w = photo >= 0 ? r_.sprite_width(photo) : f.width;
        r_.set_uniform_f("pixel_size", static_cast<float>(1.0 / std::max(1.0, texture_w)));
      }
    }
    r_.set_blend(gfx::blend_mode::off);
    if (f.draw_photo && photo >= 0) {
      r_.draw_sprite_stretched_ext(photo, 0, f.photo_x, f.photo_y, f.width, f.height, gfx::c_white,
                                   1);
    }
    if (f.blend_live) r_.set_blend(gfx::blend_mode::normal);
    r_.draw_surface_stretched(live, f.live_x, f.live_y, f.width, f.height, gfx::c_white,
                              f.live_alpha);
    r_.set_blend(gfx::blend_mode::normal);
    if (f.blur) r_.shader_reset();
  }

 private:
  int blur_shader() {
    if (blur_ == gfx::no_shader && !blur_tried_) {
      blur_tried_ = true;
      blur_ = r_.shader("shd_hrz_blur");
    }
    return blur_;
  }

  gfx::renderer& r_;
  int blur_ = gfx::no_shader;
  bool blur_tried_ = false;
};

}  // namespace

std::unique_ptr<transition_drawing> make_transition_drawing(gfx::renderer& r) {
  return std::make_unique<gfx_transition_drawing>(r);
}

}  // namespace px
