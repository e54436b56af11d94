#pragma once
// Draws the toast on top of the finished window image: a dark band near the bottom with the
// text in white, fading in and out. The text picture is made once per toast and size. A panel
// that must stay readable (an open dialog) can be named; the band then moves into the larger
// free strip above or below it, its text shrunk to fit.
#include <optional>
#include <string>

namespace px {
class toast_queue;
namespace gfx {
class renderer;
}
namespace text {
class text_renderer;
}

// A rectangle in window pixels.
struct screen_rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const screen_rect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

// Where the band of a text of text_h pixels (at the default size) goes in a ww x wh window, and
// the scale its text takes: the default place when clear is none or not in the way, else the
// middle of the larger strip above or below clear. Pure, so it can be checked directly.
struct toast_place {
  double cy = 0;     // centre line of the band
  double scale = 1;  // of the text's default size
};
toast_place place_toast(double ww, double wh, double text_h,
                        const std::optional<screen_rect>& clear);

class toast_view {
 public:
  // The text renderer is the game's own, so the fonts are scanned once.
  toast_view(const toast_queue& toasts, gfx::renderer& r, text::text_renderer& text);
  ~toast_view();
  toast_view(const toast_view&) = delete;
  toast_view& operator=(const toast_view&) = delete;

  // Window pixels; call after the window has been composed, before it is shown.
  void draw();
  // The panel to keep clear of in the next draw (window pixels), or none.
  void keep_clear(std::optional<screen_rect> r) { clear_ = r; }
  // The band as last drawn; none while no toast shows.
  const std::optional<screen_rect>& band() const { return band_; }

 private:
  const toast_queue& toasts_;
  gfx::renderer& gfx_;
  text::text_renderer& text_;
  std::string shown_;
  int sprite_ = -1;
  int window_h_ = 0;
  double size_ = 0;
  double full_h_ = 0;  // height of the text at the default size
  std::optional<screen_rect> clear_;
  std::optional<screen_rect> band_;
};

}  // namespace px
