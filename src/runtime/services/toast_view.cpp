#include "runtime/services/toast_view.hpp"

#include <algorithm>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/toast.hpp"
#include "runtime/text/text_renderer.hpp"

namespace px {

namespace {
constexpr int fade_frames = 12;
}

toast_view::toast_view(const toast_queue& toasts, gfx::renderer& r, text::text_renderer& text)
    : toasts_(toasts), gfx_(r), text_(text) {}

toast_view::~toast_view() {
  if (sprite_ != gfx::no_sprite) gfx_.sprite_delete(sprite_);
}

void toast_view::draw() {
  const std::string& text = toasts_.current();
  if (text.empty()) return;
  int ww = 0, wh = 0;
  gfx_.window_size(ww, wh);
  if (ww <= 0 || wh <= 0) return;
  if (text != shown_ || wh != window_h_ || sprite_ == gfx::no_sprite) {
    if (sprite_ != gfx::no_sprite) gfx_.sprite_delete(sprite_);
    sprite_ = gfx::no_sprite;
    double size = std::max(12.0, wh * 0.042);
    auto img = text_.render(text, size, text::style_label, static_cast<int>(ww * 0.8));
    if (img.width > 0 && img.height > 0) {
      sprite_ = gfx_.sprite_from_rgba(img.rgba.data(), img.width, img.height, img.width / 2.0,
                                      img.height / 2.0);
    }
    shown_ = text;
    window_h_ = wh;
  }
  if (sprite_ == gfx::no_sprite) return;
  // Fades in over the first frames and out over the last ones.
  int left = toasts_.frames_left();
  int shown_for = toasts_.frames_shown() - left;
  double alpha = std::clamp(std::min(left, shown_for + 1) / double(fade_frames), 0.0, 1.0);
  double tw = gfx_.sprite_width(sprite_), th = gfx_.sprite_height(sprite_);
  double pad = th * 0.5;
  double cx = ww / 2.0, cy = wh * 0.85;
  auto previous = gfx_.blend();
  gfx_.set_blend(gfx::blend_mode::normal);
  gfx_.draw_rectangle(cx - tw / 2 - pad, cy - th / 2 - pad / 2, cx + tw / 2 + pad,
                      cy + th / 2 + pad / 2, gfx::c_black, 0.7 * alpha);
  gfx_.draw_sprite_ext(sprite_, 0, cx, cy, 1, 1, 0, gfx::c_white, alpha);
  gfx_.set_blend(previous);
}

}  // namespace px
