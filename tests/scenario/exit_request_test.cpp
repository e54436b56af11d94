// No surprise exits: the window's close button and Alt+F4 ask the exit question as the menu's
// back key does, and a family that does not allow quitting puts the parental gate in front of
// its "yes".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/ui/dlg.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

constexpr double cx = 512, cy = 287.5;  // the visible centre on a 16:9 window

capBtn* button_with(test::game_harness& run, int number) {
  for (auto* b : run.w().all<capBtn>())
    if (b->number == number) return b;
  return nullptr;
}

const dlg* exit_dialog(test::game_harness& run) {
  const dlg* d = run.first<dlg>();
  return d && d->name == "exit" ? d : nullptr;
}

TEST(exit_request, closing_the_window_asks_first_on_any_screen_and_a_second_close_ends) {
  for (const char* where : {"menu", "coloring"}) {
    SCOPED_TRACE(where);
    test::temp_dir d;
    auto setup = test::menu_setup(d.path());
    setup.window = test::full_window;
    test::game_harness run(setup);
    ASSERT_TRUE(test::reach_menu(run));
    if (std::string(where) == "coloring") {
      std::string error;
      ASSERT_TRUE(run.open_scene("fox", error)) << error;
      ASSERT_GE(run.run_until_screen("coloring", 300), 0);
      run.frames(60);
    }
    run.close_window();
    run.frames(2);
    EXPECT_FALSE(run.ended());
    ASSERT_NE(exit_dialog(run), nullptr);
    EXPECT_EQ(run.screen(), where);
    run.close_window();
    run.frames(2);
    EXPECT_TRUE(run.ended()) << "a second close answers the question as the back key does";
  }
}

TEST(exit_request, a_close_during_a_screen_change_waits_for_the_next_screen) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(run.ok());
  run.close_window();  // still on the start screen
  EXPECT_EQ(run.first<dlg>(), nullptr);
  ASSERT_GE(run.run_until([&] { return exit_dialog(run) != nullptr; }, 600), 0);
  EXPECT_EQ(run.screen(), "menu");
  EXPECT_FALSE(run.ended());
}

TEST(exit_request, with_quitting_not_allowed_yes_needs_the_parental_gate) {
  test::temp_dir d;
  auto setup = test::menu_setup(d.path());
  setup.window = test::full_window;
  setup.conf_set = {"allow_quit=false"};
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  run.close_window();
  run.frames(2);
  ASSERT_NE(exit_dialog(run), nullptr);

  // A child pressing "yes" (or closing again) meets the sum; a wrong answer stays in the game.
  run.tap(cx + 110, cy + 60);
  ASSERT_GE(run.run_until([&] { return run.first<captcha>() != nullptr; }, 30), 0);
  EXPECT_FALSE(run.ended());
  const captcha* g = run.first<captcha>();
  const int wrong = g->answers[0] == g->num3 ? g->answers[1] : g->answers[0];
  capBtn* b = button_with(run, wrong);
  ASSERT_NE(b, nullptr);
  run.tap(b->x, b->y);
  run.frames(20);
  EXPECT_EQ(run.first<captcha>(), nullptr);
  EXPECT_FALSE(run.ended());
  ASSERT_NE(exit_dialog(run), nullptr) << "the question stays for a grown-up";

  run.close_window();
  run.frames(2);
  ASSERT_GE(run.run_until([&] { return run.first<captcha>() != nullptr; }, 30), 0);
  g = run.first<captcha>();
  b = button_with(run, g->num3);
  ASSERT_NE(b, nullptr);
  run.tap(b->x, b->y);
  ASSERT_GE(run.run_until([&] { return run.ended(); }, 60), 0);
}

}  // namespace
}  // namespace px
