// A game that rests (leaves still frames undrawn) shows, frame for frame, what a game drawing
// every frame shows, keeps the same state, and draws only a few of its still frames.
#include <gtest/gtest.h>

#include <string>

#include "game/app/frame_rest.hpp"
#include "game/app/game.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game_harness.hpp"
#include "region_points.hpp"
#include "runtime/gfx/renderer.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {

test::game_setup boat_setup(const test::temp_dir& d) {
  test::add_fixture_scene(d.path() / "assets", "boat");
  return test::picture_setup(d.path());
}

nlohmann::json state_of(test::game_harness& h) {
  auto j = h.state();
  j.erase("assets_dir");
  for (auto& shelf : j["entities"]["own_shelf"]) shelf.erase("folder");
  return j;
}

TEST(frame_rest, a_resting_game_matches_a_drawing_game_through_rest_a_tap_and_the_hint) {
  test::temp_dir da, db;
  test::game_harness rest(boat_setup(da)), drawn(boat_setup(db));
  ASSERT_TRUE(rest.ok()) << rest.error();
  ASSERT_TRUE(drawn.ok()) << drawn.error();
  rest.the_game().set_rest(true);
  drawn.gfx().set_redraw_always(true);
  paint_scene* rs = test::open_picture(rest, "boat");
  test::open_picture(drawn, "boat");
  ASSERT_NE(rs, nullptr);

  int undrawn = 0;
  // Frame by frame, comparing the pictures every `every` frames.
  auto step = [&](int frames, int every, const char* when) {
    for (int i = 1; i <= frames; ++i) {
      rest.frames(1);
      drawn.frames(1);
      if (!rest.w().last_frame_drawn()) ++undrawn;
      if (i % every == 0 || i == frames) {
        ASSERT_TRUE(rest.window_image().pixels == drawn.window_image().pixels)
            << when << ", frame " << rest.w().frame();
      }
    }
  };

  step(120, 10, "at rest");
  EXPECT_TRUE(rest.the_game().resting());
  EXPECT_GE(undrawn, 80);

  // A tap through the input path fills a region, frame by frame as the drawing game.
  const auto at = test::region_points(rest.gfx(), *rs);
  ASSERT_FALSE(at.empty());
  const test::point p = at.begin()->second;
  constexpr std::uint32_t red = 3490034;
  rest.set_state("draw_col", red);
  drawn.set_state("draw_col", red);
  const auto before_tap = rest.window_image().pixels;
  rest.tap(p.x, p.y);
  drawn.tap(p.x, p.y);
  step(20, 1, "while the fill spreads");
  EXPECT_FALSE(rest.window_image().pixels == before_tap);
  step(60, 10, "after the fill");

  // The hint's blink starts on a timer; each of its frames is drawn as the other game's.
  int blink_frames = 0;
  for (int i = 0; i < 1200 && blink_frames < 60; ++i) {
    const bool blinking = rs->hint_pulses_left() > 0;
    if (blinking) ++blink_frames;
    if (blinking || i % 30 == 0) {
      ASSERT_NO_FATAL_FAILURE(step(1, 1, "through the hint"));
    } else {
      rest.frames(1);
      drawn.frames(1);
    }
  }
  EXPECT_GT(blink_frames, 30);
  step(60, 10, "after the hint");
  EXPECT_EQ(state_of(rest), state_of(drawn));
  EXPECT_EQ(rest.w().frame(), drawn.w().frame());
}

}  // namespace
}  // namespace px
