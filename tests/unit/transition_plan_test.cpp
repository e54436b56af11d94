// What a screen transition composes at a given progress, and the easing it slides with.
#include <gtest/gtest.h>

#include "game/core/easing.hpp"
#include "game/core/swap_room.hpp"

namespace px {
namespace {

TEST(easing, curve_two_runs_from_zero_to_one_and_rises_throughout) {
  EXPECT_EQ(get_pos_easing_anim(2, 0.0), 0.0);
  EXPECT_EQ(get_pos_easing_anim(2, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(get_pos_easing_anim(2, 0.5), 0.5);
  double prev = 0;
  for (int i = 1; i <= 100; ++i) {
    double e = get_pos_easing_anim(2, i / 100.0);
    EXPECT_GT(e, prev);
    prev = e;
  }
  EXPECT_EQ(get_pos_easing_anim(2, 1.5), 1.0);  // out-of-range progress is clamped
}

// Window 1200 x 700 around a 1024 x 575 game image: offsets (88, 62.5).
TEST(transition_plan, cross_fade_goes_from_the_photograph_to_the_live_image) {
  auto first = plan_swap_frame(0, 0.0, true, 1200, 700, 1024, 575);
  EXPECT_TRUE(first.draw_photo);
  EXPECT_FALSE(first.clear_black);
  EXPECT_FALSE(first.blur);
  EXPECT_EQ(first.photo_x, 88);
  EXPECT_EQ(first.photo_y, 62.5);
  EXPECT_EQ(first.live_x, 88);
  EXPECT_EQ(first.live_alpha, 0.0);  // only the old screen shows
  EXPECT_TRUE(first.blend_live);
  EXPECT_EQ(first.width, 1024);
  EXPECT_EQ(first.height, 575);
  EXPECT_EQ(plan_swap_frame(0, 1.0, true, 1200, 700, 1024, 575).live_alpha, 1.0);
  EXPECT_FALSE(plan_swap_frame(0, 0.3, false, 1200, 700, 1024, 575).draw_photo);
  // Unknown modes fade.
  EXPECT_EQ(plan_swap_frame(7, 0.3, true, 1200, 700, 1024, 575).live_alpha, 0.3);
}

TEST(transition_plan, slide_moves_left_and_blurs_only_in_between) {
  auto at = [](double pos) { return plan_swap_frame(1, pos, true, 1200, 700, 1024, 575); };
  auto start = at(0.0), mid = at(0.5), end = at(1.0);
  for (const auto& f : {start, mid, end}) {
    EXPECT_TRUE(f.clear_black);
    EXPECT_TRUE(f.blur);
    EXPECT_FALSE(f.blend_live);
    EXPECT_EQ(f.live_x - f.photo_x, 1024);  // the new screen follows right behind the old
  }
  EXPECT_EQ(start.blur_lvl, 0.0);
  EXPECT_EQ(end.blur_lvl, 0.0);
  EXPECT_DOUBLE_EQ(mid.blur_lvl, 20.0);
  EXPECT_EQ(start.photo_x, 88);
  EXPECT_EQ(end.live_x, 88);
  EXPECT_DOUBLE_EQ(mid.photo_x, 88 - 512);
}

}  // namespace
}  // namespace px
