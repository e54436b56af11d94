#include "game/core/notice_board.hpp"

#include <algorithm>

#include "runtime/gfx/renderer.hpp"

namespace px {

void notice_board::post(const std::string& text) {
  // The same picture failing on every frame shows once, its time renewed.
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    if (it->text == text) {
      shown_.erase(it);
      break;
    }
  }
  shown_.push_back({text, frames_shown});
  while (shown_.size() > max_shown) shown_.pop_front();
}

void notice_board::frame() {
  for (auto& n : shown_) --n.frames_left;
  std::erase_if(shown_, [](const notice& n) { return n.frames_left <= 0; });
}

void notice_board::draw(gfx::renderer& r) const {
  if (shown_.empty()) return;
  int ww = 0, wh = 0;
  r.window_size(ww, wh);
  // A thumbnail-sized window has no room for a message line (the log still has it).
  if (wh < min_window_h) return;
  constexpr double scale = 2, pad = 6;
  double y = pad;
  const auto previous = r.blend();
  r.set_blend(gfx::blend_mode::normal);
  for (const auto& n : shown_) {
    const double w = r.debug_text_width(n.text, scale);
    const double h = r.debug_text_height(n.text, scale);
    // Fade out over the last half second.
    const double alpha = std::min(1.0, n.frames_left / double(fade_frames));
    r.draw_rectangle(pad, y, pad * 3 + w, y + h + pad * 2, gfx::c_black, 0.7 * alpha);
    r.draw_debug_text(pad * 2, y + pad, n.text, gfx::make_colour(255, 220, 120), alpha, scale);
    y += h + pad * 3;
  }
  r.set_blend(previous);
}

}  // namespace px
