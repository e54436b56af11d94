// Play time: once the day's minutes are used up the picture's animation finishes, the narrator
// says goodbye and the resting screen waits for a grown-up; it is still there after a restart
// the same day, and solving the sum gives another stretch of play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/coloring/paint_scene.hpp"
#include "game/core/swap_room.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/playtime/play_budget.hpp"
#include "game/playtime/play_clock.hpp"
#include "game/playtime/btnRestParents.hpp"
#include "game/playtime/rest_control.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// A returning player whose parents allow one minute a day.
test::game_setup one_minute_a_day(const test::temp_dir& d) {
  auto setup = test::menu_setup(d.path());
  setup.window = test::full_window;
  setup.conf_set = {"play_minutes=1"};
  return setup;
}

// The same, on a day on which all but `left` frames of that minute have been played.
test::game_setup one_minute_left(const test::temp_dir& d, long long left) {
  auto setup = one_minute_a_day(d);
  std::string error;
  EXPECT_TRUE(test::game_store().save(
      d.path() / "play_time.json",
      json{{"day", local_day()}, {"played", frames_per_minute - left}, {"extra", 0}}, error))
      << error;
  return setup;
}

capBtn* button_with(test::game_harness& run, int number) {
  for (auto* b : run.w().all<capBtn>())
    if (b->number == number) return b;
  return nullptr;
}

TEST(play_time, used_up_minutes_say_goodbye_and_rest_until_a_grown_up_solves_the_sum) {
  test::temp_dir d;
  {
    test::game_harness run(one_minute_left(d, 120));
    ASSERT_TRUE(test::reach_menu(run));
    ASSERT_GE(run.run_until_screen("rest", 400), 0);
    ASSERT_GE(run.run_until([&] { return run.count<swap_room>() == 0; }, 120), 0);
    EXPECT_EQ(run.logged_starting("voice goodbye priority 5"), 1);
    EXPECT_EQ(run.logged("play time: today's 1 minutes are used up"), 1);
    EXPECT_EQ(run.state_at("entities.play_clock.0.phase"), "resting");
    // Neither the back key nor time lets the child out.
    run.back_key();
    run.frames(120);
    EXPECT_EQ(run.screen(), "rest");
  }
  // The same day, a new start: straight back to rest after routing.
  test::game_harness run(one_minute_a_day(d));
  const auto stored = run.load_map(run.paths().play_time());
  ASSERT_TRUE(stored);
  EXPECT_GE((*stored)["played"].get<long long>(), frames_per_minute);
  ASSERT_GE(run.run_until_screen("rest", 900), 0);
  ASSERT_GE(run.run_until([&] { return run.count<swap_room>() == 0; }, 120), 0);
  EXPECT_EQ(run.logged_starting("voice goodbye priority 5"), 1);

  auto* parents = run.first<btnRestParents>();
  ASSERT_NE(parents, nullptr);
  run.tap(parents->x, parents->y);
  ASSERT_GE(run.run_until([&] { return run.first<captcha>() != nullptr; }, 30), 0);
  const captcha* g = run.first<captcha>();
  capBtn* right = button_with(run, g->num3);
  ASSERT_NE(right, nullptr);
  run.tap(right->x, right->y);
  ASSERT_GE(run.run_until_screen("menu", 300), 0);
  const auto clock = run.state_at("entities.play_clock.0");
  EXPECT_EQ(clock["phase"], "counting");
  EXPECT_EQ(clock["allowed"].get<long long>() - clock["played"].get<long long>(),
            frames_per_minute - 1);
}

TEST(play_time, a_playing_picture_finishes_its_animation_first) {
  test::temp_dir d;
  test::game_harness run(one_minute_left(d, 30));
  ASSERT_TRUE(test::reach_menu(run));
  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_GE(run.run_until_screen("coloring", 300), 0);
  auto* scene = run.first<paint_scene>();
  ASSERT_NE(scene, nullptr);
  scene->play();
  ASSERT_EQ(run.state_at("entities.paint_scene.0.animation"), "start");
  json last_animation;
  const int frames = run.run_until(
      [&] {
        if (run.count<paint_scene>() > 0) {
          last_animation = run.state_at("entities.paint_scene.0.animation");
        }
        return run.state_at("entities.play_clock.0.phase") == "resting";
      },
      3000);
  ASSERT_GE(frames, 0);
  EXPECT_GT(frames, 30) << "not cut short at the limit";
  EXPECT_EQ(last_animation, "idle") << "the start animation had ended";
  ASSERT_GE(run.run_until_screen("rest", 300), 0);
}

TEST(play_time, a_new_day_starts_from_nothing_and_foreign_files_are_refused) {
  play_budget b;
  b.day = "2026-12-31";
  b.played = 9000;
  b.extra = 3600;
  b.begin_day("2026-12-31");
  EXPECT_EQ(b.played, 9000);
  EXPECT_TRUE(b.used_up(3600));
  EXPECT_FALSE(b.used_up(0)) << "0 minutes: no limit";
  b.begin_day("2027-01-01");
  EXPECT_EQ(b.played, 0);
  EXPECT_EQ(b.extra, 0);
  b.played = 3600;
  EXPECT_TRUE(b.used_up(3600));
  b.grant();
  EXPECT_FALSE(b.used_up(3600));
  EXPECT_EQ(b.allowed(3600), 7200);
  EXPECT_TRUE(play_budget::from_json(b.to_json()));
  for (const json& bad : {json::array(), json{{"day", 1}, {"played", 0}, {"extra", 0}},
                          json{{"day", "x"}, {"played", -5}, {"extra", 0}},
                          json{{"day", "x"}, {"played", 5}, {"extra", 50}},
                          json{{"day", "x"}, {"played", "5"}, {"extra", 0}}}) {
    EXPECT_FALSE(play_budget::from_json(bad)) << bad.dump();
  }
}

}  // namespace
}  // namespace px
