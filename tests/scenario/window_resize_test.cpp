// A window resized while a screen shows: the picture stays whole, scaled and centred, taps
// still land where they are drawn, and the next screen fits the window's new shape.
#include <gtest/gtest.h>

#include "game/core/game_context.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {

TEST(window_resize, keeps_the_picture_fitted_and_the_next_screen_refits) {
  test::temp_dir d;
  test::game_setup s;
  s.data_dir = d.path() / "data";
  s.window = test::full_window;
  // No pack known offline for the device's language: the language screen waits.
  s.device_lang = "de";
  s.network = "off";
  test::game_harness run(s);
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_GE(run.run_until_screen("langSel", 600), 0);

  struct row {
    int win_w, win_h;
    double port_w, port_h;
  };
  const row rows[] = {
      {2048, 1150, 2048, 1150},  // twice the size (a high-density screen): twice the pixels
      {1024, 1024, 1024, 575},   // square: the same view with bars above and below
      {500, 575, 500, 280.762},  // narrow: bars as well
      {1024, 575, 1024, 575},    // back
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.win_w) + "x" + std::to_string(r.win_h));
    run.c().plat().set_window_size(r.win_w, r.win_h);
    run.frames(2);
    EXPECT_EQ(run.screen(), "langSel");
    EXPECT_EQ(run.state_at("game_state.game_width"), 1024);
    EXPECT_EQ(run.state_at("game_state.game_height"), 575);
    EXPECT_NEAR(run.state_at("game_state.display_w").get<double>(), r.port_w, 0.5);
    EXPECT_NEAR(run.state_at("game_state.display_h").get<double>(), r.port_h, 0.5);
    const auto img = run.window_image();
    EXPECT_EQ(img.width, r.win_w);
    EXPECT_EQ(img.height, r.win_h);
    // The window's centre is the reference centre, the image's corner the view's corner.
    double lx = 0, ly = 0;
    const auto& m = run.c().input().mapping();
    m.to_layout(r.win_w / 2.0, r.win_h / 2.0, lx, ly);
    EXPECT_NEAR(lx, 512, 1);
    EXPECT_NEAR(ly, 287.5, 1);
    m.to_layout((r.win_w - r.port_w) / 2, (r.win_h - r.port_h) / 2, lx, ly);
    EXPECT_NEAR(lx, 0, 1);
    EXPECT_NEAR(ly, 0, 1);
  }

  // Bars are black; the picture between them is drawn.
  run.c().plat().set_window_size(1024, 1024);
  run.frames(2);
  EXPECT_EQ(run.pixel(512, 100), (std::array<int, 3>{0, 0, 0}));
  EXPECT_NE(run.pixel(512, 512), (std::array<int, 3>{0, 0, 0}));

  // The next screen fits the view anew: a square window sees more above and below.
  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_GE(run.run_until([&] { return run.screen() != "langSel" && run.screen() != "swap"; }, 300),
            0);
  EXPECT_EQ(run.state_at("game_state.game_height"), 800);
  EXPECT_NEAR(run.state_at("game_state.display_h").get<double>(), 800, 0.5);
}

}  // namespace
}  // namespace px
