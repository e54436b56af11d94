// What a real window shows, frame by frame, must be the whole frame as drawing all of it would
// show it: the rectangles sent alone (GLX_MESA_copy_sub_buffer) may never leave an older
// picture around them. Two games play the same run in windows side by side on an X server of
// the test's own (Xvfb), one sending only what changed and one drawing every frame whole, and
// the pixels the X server holds for each window are compared after every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/coloring/paint_scene.hpp"
#include "game/app/game.hpp"
#include "game_harness.hpp"
#include "private_x_server.hpp"
#include "region_points.hpp"
#include "runtime/gfx/renderer.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

// Last: Xlib's macros (Bool, None, Status) would break the headers above.
#include <epoxy/glx.h>
#include <X11/Xutil.h>

namespace px {
namespace {

// The X window a game draws into (its current GLX drawable) and what the server shows of it.
struct shown_window {
  Display* dpy = nullptr;
  Window win = 0;
  int w = 0, h = 0;

  static shown_window of(test::game_harness& run) {
    run.gfx();  // makes its context current
    shown_window s;
    s.dpy = glXGetCurrentDisplay();
    s.win = s.dpy ? glXGetCurrentDrawable() : 0;
    if (s.win) {
      XWindowAttributes a{};
      XGetWindowAttributes(s.dpy, s.win, &a);
      s.w = a.width;
      s.h = a.height;
    }
    return s;
  }
  // One word a pixel (its colour bits), top row first.
  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> out;
    XImage* img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
    if (!img) return out;
    const unsigned long mask = img->red_mask | img->green_mask | img->blue_mask;
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
      if (img->bits_per_pixel == 32) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img->data + y * img->bytes_per_line);
        for (int x = 0; x < w; ++x) out[std::size_t(y * w + x)] = row[x] & std::uint32_t(mask);
      } else {
        for (int x = 0; x < w; ++x)
          out[std::size_t(y * w + x)] = static_cast<std::uint32_t>(XGetPixel(img, x, y) & mask);
      }
    }
    XDestroyImage(img);
    return out;
  }
};

// How many pixels differ, and around which rectangle.
// Side by side on the server: a window that covers another would hide what it shows.
void side_by_side(const shown_window& left, const shown_window& right, int w) {
  XMoveWindow(left.dpy, left.win, 0, 0);
  XMoveWindow(right.dpy, right.win, w, 0);
  XSync(left.dpy, False);
}

std::string difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                       int w) {
  int n = 0, x0 = w, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
    ++n;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  std::ostringstream s;
  s << n << " pixels differ, within (" << x0 << ", " << y0 << ") - (" << x1 << ", " << y1 << ")";
  return s.str();
}

// The introduction's first seconds in a window of 1280 x 800: the start screen's fade hands
// over to the scene while its figures move, so frames send rectangles alone right after a
// composed one.
TEST(window_redraw, a_window_shows_every_frame_of_the_introduction_whole) {
  constexpr int w = 1280, h = 800;
  test::private_x_server x(2 * w, h);
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb to start";
  x.use();

  // A first launch: English on the device, so the introduction plays at once.
  auto first_launch = [&](const test::temp_dir& d) {
    test::game_setup s;
    s.data_dir = d.path();
    s.device_lang = "en";
    s.seed = 5;
    s.window = {w, h};
    s.window_platform = true;
    return s;
  };
  test::temp_dir da, db;
  test::game_harness kept(first_launch(da));
  if (!kept.ok()) GTEST_SKIP() << "no window: " << kept.error();
  test::game_harness drawn(first_launch(db));
  ASSERT_TRUE(drawn.ok()) << drawn.error();
  drawn.gfx().set_redraw_always(true);

  shown_window ks = shown_window::of(kept), ds = shown_window::of(drawn);
  if (!ks.win || !ds.win) GTEST_SKIP() << "the window is not drawn through GLX";
  ASSERT_EQ(ks.w, w);
  side_by_side(ks, ds, w);

  int wrong = 0, partial = 0;
  std::string first_wrong;
  for (int frame = 1; frame <= 40; ++frame) {
    kept.frames(1);
    drawn.frames(1);
    const auto& st = kept.gfx().last_frame_stats();
    if (st.redrawn && st.redrawn_pixels < w * h) ++partial;
    const auto a = ks.pixels(), b = ds.pixels();
    ASSERT_EQ(a.size(), b.size());
    if (a != b && wrong++ == 0)
      first_wrong = "frame " + std::to_string(frame) + ": " + difference(a, b, w);
  }
  EXPECT_EQ(kept.screen(), "pixters");
  EXPECT_GT(partial, 10) << "the run must send rectangles alone to test anything";
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
}

// A picture's hint blinks three times. The first rise is drawn and kept, the rest of it and the
// next blink come back from the pictures kept (in the X server when it keeps them, nothing
// read back), and a tap in the middle of the third blink draws again after a recalled frame.
TEST(window_redraw, a_window_shows_every_frame_of_hint_blinks_and_a_tap_in_one_whole) {
  constexpr int w = 1024, h = 575;
  test::private_x_server x(2 * w, h);
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb to start";
  x.use();

  auto setup = [](const test::temp_dir& d) {
    test::add_fixture_scene(d.path() / "assets", "boat");
    // The rest of the built tree: a missing picture would put a message over the window,
    // which then is a composition and never recalled.
    namespace fs = std::filesystem;
    const fs::path built = fs::path(PIXTERS_BUILD_DIR) / "assets";
    for (const char* folder : {"", "scenes"})
      for (const auto& entry : fs::directory_iterator(built / folder)) {
        const fs::path to = d.path() / "assets" / folder / entry.path().filename();
        if (!fs::exists(to)) fs::create_symlink(entry.path(), to);
      }
    test::game_setup s = test::picture_setup(d.path());
    s.window_platform = true;
    return s;
  };
  test::temp_dir da, db;
  test::game_harness kept(setup(da));
  if (!kept.ok()) GTEST_SKIP() << "no window: " << kept.error();
  test::game_harness drawn(setup(db));
  ASSERT_TRUE(drawn.ok()) << drawn.error();
  drawn.gfx().set_redraw_always(true);
  // Every frame goes through the renderer: its still frames count towards keeping the still.
  for (auto* run : {&kept, &drawn}) run->the_game().set_rest(false);
  shown_window ks = shown_window::of(kept), ds = shown_window::of(drawn);
  if (!ks.win || !ds.win) GTEST_SKIP() << "the window is not drawn through GLX";
  ASSERT_EQ(ks.w, w);
  side_by_side(ks, ds, w);
  paint_scene* kp = test::open_picture(kept, "boat");
  paint_scene* dp = test::open_picture(drawn, "boat");
  ASSERT_TRUE(kp && dp);

  int wrong = 0, recalled = 0, recalled_read = 0;
  std::string first_wrong;
  auto frame = [&](bool compare) {
    kept.frames(1);
    drawn.frames(1);
    const auto& st = kept.gfx().last_frame_stats();
    if (st.redrawn && st.remembered) {
      ++recalled;
      if (st.read_back_pixels > 0) ++recalled_read;
    }
    if (!compare) return;
    const auto a = ks.pixels(), b = ds.pixels();
    if (a != b && wrong++ == 0)
      first_wrong = "frame " + std::to_string(kept.w().frame()) + ": " + difference(a, b, w);
  };
  // The hint's timer, shortened; the picture stands still long enough before it for the
  // still picture to be kept.
  auto blink = [&](int pulses_before_tap) {
    for (paint_scene* p : {kp, dp}) p->arm(paint_scene::tm_hint, 45);
    for (int i = 0; i < 45 && !kp->hint_shown(); ++i) frame(i % 15 == 0);
    ASSERT_TRUE(kp->hint_shown());
    for (int i = 0; i < 80 && kp->hint_pulses_left() > pulses_before_tap; ++i) frame(true);
  };
  ASSERT_NO_FATAL_FAILURE(blink(0));
  const int first_recalled = recalled;
  ASSERT_NO_FATAL_FAILURE(blink(0));
  EXPECT_GT(first_recalled, 20) << "the first blink comes back after its rise";
  EXPECT_GT(recalled - first_recalled, 50) << "the second blink is all kept";

  ASSERT_NO_FATAL_FAILURE(blink(25));
  // The game image of a recalled frame, read, is the frame's.
  {
    const auto ki = kept.window_image(), di = drawn.window_image();
    std::vector<std::uint32_t> a(ki.pixels.size() / 4), b(a.size());
    std::memcpy(a.data(), ki.pixels.data(), ki.pixels.size());
    std::memcpy(b.data(), di.pixels.data(), di.pixels.size());
    EXPECT_TRUE(a == b) << difference(a, b, w);
  }
  const auto at = test::region_points(kept.gfx(), *kp);
  ASSERT_FALSE(at.empty());
  const test::point p = at.rbegin()->second;
  for (auto* run : {&kept, &drawn}) {
    run->set_state("draw_col", 3490034);
    run->tap(p.x, p.y);
  }
  for (int i = 0; i < 60; ++i) frame(true);
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
  // Xvfb keeps pictures for a window of its own format.
  EXPECT_EQ(recalled_read, 0) << "of " << recalled << " recalled frames";
}

}  // namespace
}  // namespace px
