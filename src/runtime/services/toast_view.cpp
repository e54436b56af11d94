#include "runtime/services/toast_view.hpp"

#include <algorithm>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/toast.hpp"
#include "runtime/text/text_renderer.hpp"

namespace px {

namespace {
constexpr int fade_frames = 12;
constexpr double default_line = 0.85;  // of the window's height
constexpr double margin = 8;           // pixels between the band and the panel it avoids

double default_size(double wh) {
  return std::max(12.0, wh * 0.042);
}
// The band is the text's height and half of it again, split above and below.
double band_height(double text_h) {
  return text_h * 1.5;
}
}  // namespace

toast_place place_toast(double ww, double wh, double text_h,
                        const std::optional<screen_rect>& clear) {
  toast_place p{wh * default_line, 1};
  const double h = band_height(text_h);
  const screen_rect band{0, p.cy - h / 2, ww, p.cy + h / 2};
  if (!clear || !clear->overlaps(band)) return p;
  const double above = std::max(0.0, clear->y0 - margin);
  const double below = std::max(0.0, wh - clear->y1 - margin);
  const double room = std::max(above, below);
  // Never below a readable few pixels, even where the panel leaves almost nothing.
  p.scale = std::clamp(room / h, 8.0 / std::max(text_h, 1.0), 1.0);
  p.cy = below >= above ? wh - below / 2 : above / 2;
  return p;
}

toast_view::toast_view(const toast_queue& toasts, gfx::renderer& r, text::text_renderer& text)
    : toasts_(toasts), gfx_(r), text_(text) {}

toast_view::~toast_view() {
  if (sprite_ != gfx::no_sprite) gfx_.sprite_delete(sprite_);
}

void toast_view::draw() {
  band_.reset();
  const std::string& text = toasts_.current();
  if (text.empty()) return;
  int ww = 0, wh = 0;
  gfx_.window_size(ww, wh);
  if (ww <= 0 || wh <= 0) return;
  // The default size's height, measured once per text and window, places the band.
  const double full = default_size(wh);
  if (text != shown_ || wh != window_h_) {
    auto img = text_.render(text, full, text::style_label, static_cast<int>(ww * 0.8));
    full_h_ = img.height;
  }
  const toast_place at = place_toast(ww, wh, full_h_, clear_);
  const double size = full * at.scale;
  if (text != shown_ || wh != window_h_ || size != size_ || sprite_ == gfx::no_sprite) {
    if (sprite_ != gfx::no_sprite) gfx_.sprite_delete(sprite_);
    sprite_ = gfx::no_sprite;
    auto img = text_.render(text, size, text::style_label, static_cast<int>(ww * 0.8));
    if (img.width > 0 && img.height > 0) {
      sprite_ = gfx_.sprite_from_rgba(img.rgba.data(), img.width, img.height, img.width / 2.0,
                                      img.height / 2.0);
    }
    shown_ = text;
    window_h_ = wh;
    size_ = size;
  }
  if (sprite_ == gfx::no_sprite) return;
  // Fades in over the first frames and out over the last ones.
  int left = toasts_.frames_left();
  int shown_for = toasts_.frames_shown() - left;
  double alpha = std::clamp(std::min(left, shown_for + 1) / double(fade_frames), 0.0, 1.0);
  double tw = gfx_.sprite_width(sprite_), th = gfx_.sprite_height(sprite_);
  double pad = th * 0.5;
  double cx = ww / 2.0, cy = at.cy;
  band_ = screen_rect{cx - tw / 2 - pad, cy - th / 2 - pad / 2, cx + tw / 2 + pad,
                      cy + th / 2 + pad / 2};
  auto previous = gfx_.blend();
  gfx_.set_blend(gfx::blend_mode::normal);
  gfx_.draw_rectangle(band_->x0, band_->y0, band_->x1, band_->y1, gfx::c_black, 0.7 * alpha);
  gfx_.draw_sprite_ext(sprite_, 0, cx, cy, 1, 1, 0, gfx::c_white, alpha);
  gfx_.set_blend(previous);
}

}  // namespace px
