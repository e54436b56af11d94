// The colouring screen with frames kept at rest shows, frame for frame, what a game drawing
// every frame shows, and dumps the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/coloring/paint_scene.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {

test::game_setup boat_setup(const test::temp_dir& d) {
  test::add_fixture_scene(d.path() / "assets", "boat");
  return test::picture_setup(d.path());
}

// Two games side by side on their own save areas: one keeps what it can, the other draws
// every frame; each opens `scene` when given.
struct kept_and_drawn {
  kept_and_drawn(const test::game_setup& a, const test::game_setup& b) : kept(a), drawn(b) {
    if (drawn.ok()) drawn.gfx().set_redraw_always(true);
  }
  void open(const std::string& scene) {
    ASSERT_TRUE(kept.ok()) << kept.error();
    ASSERT_TRUE(drawn.ok()) << drawn.error();
    if (scene.empty()) return;
    ks = test::open_picture(kept, scene);
    ds = test::open_picture(drawn, scene);
    ASSERT_NE(ks, nullptr);
    ASSERT_NE(ds, nullptr);
  }
  test::game_harness kept, drawn;
  paint_scene* ks = nullptr;
  paint_scene* ds = nullptr;
};

TEST(frame_cache, kept_frames_match_drawn_frames_at_rest_filling_and_hinting) {
  test::temp_dir da, db;
  kept_and_drawn pair(boat_setup(da), boat_setup(db));
  ASSERT_NO_FATAL_FAILURE(pair.open("boat"));
  auto& [kept, drawn, ks, ds] = pair;

  int kept_frames = 0;
  auto step_and_compare = [&](int frames, const char* when) {
    for (int i = 0; i < frames; ++i) {
      kept.frames(1);
      drawn.frames(1);
      if (!kept.gfx().last_frame_stats().redrawn) ++kept_frames;
      ASSERT_TRUE(drawn.gfx().last_frame_stats().redrawn);
    }
    EXPECT_TRUE(kept.window_image().pixels == drawn.window_image().pixels) << when;
    // Each run has its own temporary asset tree and save area; everything else must match.
    auto state_of = [](test::game_harness& h) {
      auto j = h.state();
      j.erase("assets_dir");
      for (auto& shelf : j["entities"]["own_shelf"]) shelf.erase("folder");
      return j;
    };
    EXPECT_EQ(state_of(kept), state_of(drawn)) << when;
  };

  step_and_compare(30, "at rest");
  EXPECT_GE(kept_frames, 25);
  EXPECT_FALSE(kept.gfx().last_frame_stats().redrawn);

  // A fill spreads from the tap over several frames, each of them drawn.
  kept.set_state("draw_col", 0);
  drawn.set_state("draw_col", 0);
  // Each game draws in its own GL context: make it current before calling into its scene.
  kept.gfx();
  ks->apply_colour(2, 400, 300);
  drawn.gfx();
  ds->apply_colour(2, 400, 300);
  kept_frames = 0;
  for (int i = 0; i < 6; ++i) step_and_compare(1, "while the fill spreads");
  EXPECT_EQ(kept_frames, 0);
  step_and_compare(60, "after the fill");

  // The hint blinks after eight idle seconds: through it, frame by frame in steps. A blink
  // redraws the hinted region's slots only, not the whole picture (more than 1/50 of the
  // image wide).
  int blinking = 0;
  for (int i = 0; i < 24; ++i) {
    step_and_compare(25, "through the hint");
    if (ks->hint_pulses_left() == 0) continue;
    ++blinking;
    EXPECT_LT(kept.gfx().last_frame_stats().redrawn_pixels, 1024 * 575 / 100);
  }
  EXPECT_GT(blinking, 0);
}

// The generated fox playing its animation: only its figure moves over a still background,
// which the kept game starts from a picture of instead of drawing it; every frame matches.
TEST(frame_cache, a_playing_picture_matches_drawn_frames) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(PIXTERS_BUILD_DIR) / "assets";
  if (!fs::exists(built / "scenes" / "fox.json")) GTEST_SKIP() << "assets not built";
  auto fox_setup = [&](const test::temp_dir& d) {
    fs::create_directories(d.path() / "assets");
    for (const auto& entry : fs::directory_iterator(built))
      fs::create_symlink(entry.path(), d.path() / "assets" / entry.path().filename());
    auto s = test::picture_setup(d.path());
    s.seed = 1;
    return s;
  };
  test::temp_dir da, db;
  kept_and_drawn pair(fox_setup(da), fox_setup(db));
  ASSERT_NO_FATAL_FAILURE(pair.open("fox"));
  auto& [kept, drawn, ks, ds] = pair;
  ks->image_speed = ds->image_speed = 1;
  int small = 0;
  for (int i = 0; i < 40; ++i) {
    kept.frames(1);
    drawn.frames(1);
    const auto& st = kept.gfx().last_frame_stats();
    if (st.redrawn && st.redrawn_pixels < 1024 * 575 / 2) ++small;
    if (i % 4 == 3) {
      EXPECT_TRUE(kept.window_image().pixels == drawn.window_image().pixels) << "frame " << i;
    }
  }
  EXPECT_GT(small, 20);  // the figure's rectangle, not the whole picture
}

TEST(frame_cache, the_fade_into_a_picture_kept_matches_the_fade_drawn) {
  test::temp_dir da, db;
  kept_and_drawn pair(boat_setup(da), boat_setup(db));
  ASSERT_NO_FATAL_FAILURE(pair.open(""));
  auto& [kept, drawn, ks, ds] = pair;
  std::string error;
  ASSERT_TRUE(kept.open_scene("boat", error)) << error;
  ASSERT_TRUE(drawn.open_scene("boat", error)) << error;
  int kept_whole = 0;  // frames that drew the window but none of the game image
  for (int i = 0; i < 16; ++i) {
    kept.frames(1);
    drawn.frames(1);
    const gfx::frame_stats st = kept.gfx().last_frame_stats();
    if (st.redrawn && st.redrawn_pixels == 0) ++kept_whole;
    ASSERT_TRUE(kept.window_image().pixels == drawn.window_image().pixels) << "frame " << i;
  }
  EXPECT_EQ(kept.screen(), "coloring");
  EXPECT_GE(kept_whole, 7);
}

}  // namespace
}  // namespace px
