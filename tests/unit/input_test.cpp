// Touch events become per-frame state, and window pixels become layout units.
#include <gtest/gtest.h>

#include "runtime/platform/input.hpp"

namespace px {
namespace {

TEST(input, press_and_release_flags_last_one_frame) {
  input_state in;
  in.push({input_event::kind::touch_down, 0, 10, 20});
  in.begin_frame();
  EXPECT_TRUE(in.touch(0).down);
  EXPECT_TRUE(in.touch(0).pressed);
  in.begin_frame();
  EXPECT_TRUE(in.touch(0).down);
  EXPECT_FALSE(in.touch(0).pressed);
  in.push({input_event::kind::touch_up, 0, 0, 0});
  in.begin_frame();
  EXPECT_FALSE(in.touch(0).down);
  EXPECT_TRUE(in.touch(0).released);
  EXPECT_DOUBLE_EQ(in.touch(0).x, 10);  // the release keeps the last position
  // A key pressed and released inside one frame still counts as pressed in that frame.
  in.push({input_event::kind::key_down, static_cast<int>(key::back), 0, 0});
  in.push({input_event::kind::key_up, static_cast<int>(key::back), 0, 0});
  in.begin_frame();
  EXPECT_TRUE(in.key_pressed(key::back));
  EXPECT_FALSE(in.key_down(key::back));
  // Out-of-range indices are ignored.
  in.push({input_event::kind::touch_down, 9, 1, 1});
  in.begin_frame();
}

TEST(input, window_pixels_map_to_layout_units_through_the_centred_port) {
  struct row {
    view_mapping m;
    double wx, wy, lx, ly;
  };
  // Identity; a wider view in a 2400x1080 window; bars around a clamped port (3000x1000).
  const row rows[] = {
      {{1024, 575, 1024, 575, 0, 0, 1024, 575}, 100, 200, 100, 200},
      {{2400, 1080, 2400, 1080, -126.888, 0, 1277.777, 575}, 1200, 540, 512, 287.5},
      {{3000, 1000, 2504.35, 1000, -208, 0, 1440, 575}, 247.825, 0, -208, 0},
  };
  for (const auto& r : rows) {
    double lx = 0, ly = 0;
    r.m.to_layout(r.wx, r.wy, lx, ly);
    EXPECT_NEAR(lx, r.lx, 0.01);
    EXPECT_NEAR(ly, r.ly, 0.01);
    double wx = 0, wy = 0;
    r.m.to_window(lx, ly, wx, wy);
    EXPECT_NEAR(wx, r.wx, 1e-6);
    EXPECT_NEAR(wy, r.wy, 1e-6);
  }
}

}  // namespace
}  // namespace px
