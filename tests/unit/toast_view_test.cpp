// The toast over the window image: a dark band with the white text near the bottom, gone
// when its time is over.
#include "runtime/services/toast_view.hpp"

#include "gfx_fixture.hpp"
#include "runtime/platform/toast.hpp"
#include "runtime/text/text_renderer.hpp"

namespace px::test {
namespace {

// Dark (band) and bright (text) pixels in a rectangle of the window.
void count(const gfx::rgba_image& win, int x0, int y0, int x1, int y1, int& dark, int& bright) {
  dark = bright = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = win.at(x, y);
      if (p[0] < 110 && p[1] < 110 && p[2] < 110) ++dark;
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
    }
  }
}

TEST_F(gfx_test, toast_shows_over_the_window_then_goes) {
  toast_queue toasts(30);
  text::text_renderer text;
  toast_view view(toasts, *gfx, text);
  auto frame = [&] {
    gfx->set_clear_colour(gfx::make_colour(0, 160, 255), 1);
    gfx->begin_draw();
    gfx->compose();
    view.draw();
    gfx::rgba_image win = gfx->read_window();
    gfx->present();
    toasts.frame();
    return win;
  };
  int dark = 0, bright = 0;
  count(frame(), 312, 440, 712, 540, dark, bright);
  EXPECT_EQ(dark, 0) << "no toast, no band";

  toasts.push_toast("Check your network connection");
  gfx::rgba_image win;
  for (int i = 0; i < 15; ++i) win = frame();  // past the fade-in
  count(win, 312, 440, 712, 540, dark, bright);
  EXPECT_GT(dark, 2000);
  EXPECT_GT(bright, 100);
  count(win, 312, 100, 712, 200, dark, bright);
  EXPECT_EQ(dark, 0) << "only near the bottom";

  for (int i = 0; i < 20; ++i) win = frame();
  count(frame(), 312, 440, 712, 540, dark, bright);
  EXPECT_EQ(dark, 0) << "gone after its frames";
}

}  // namespace
}  // namespace px::test
