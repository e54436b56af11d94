#pragma once
// Draws the toast on top of the finished window image: a dark band near the bottom with the
// text in white, fading in and out. The text picture is made once per toast.
#include <string>

namespace px {
class toast_queue;
namespace gfx {
class renderer;
}
namespace text {
class text_renderer;
}

class toast_view {
 public:
  // The text renderer is the game's own, so the fonts are scanned once.
  toast_view(const toast_queue& toasts, gfx::renderer& r, text::text_renderer& text);
  ~toast_view();
  toast_view(const toast_view&) = delete;
  toast_view& operator=(const toast_view&) = delete;

  // Window pixels; call after the window has been composed, before it is shown.
  void draw();

 private:
  const toast_queue& toasts_;
  gfx::renderer& gfx_;
  text::text_renderer& text_;
  std::string shown_;
  int sprite_ = -1;
  int window_h_ = 0;
};

}  // namespace px
