// Buttons as a child uses them: the squeeze before the action, one button at a time, the back
// button and the device back key, the screen locker, and the parents' corner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/ui/btn.hpp"
#include "game/ui/btnBack.hpp"
#include "game/ui/btnOther.hpp"
#include "game/ui/screen_locker.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// A button that counts its actions (and any other command run on it).
class counting_btn final : public btn {
 public:
  const char* type_name() const override { return "counting_btn"; }
  void on_create() override {
    btn::on_create();
    sprite_index = ctx(*this).gfx().placeholder_sprite();  // 64 x 64 around its position
  }
  void on_action() override { ++actions; }
  void on_command(int n) override {
    if (n == 3) ++commands;
    btn::on_command(n);
  }
  int actions = 0;
  int commands = 0;
};


TEST(buttons, the_back_button_squeezes_then_returns_to_the_menu_and_so_does_the_back_key) {
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "back key" : "tap");
    test::temp_dir d;
    test::game_harness run(test::menu_setup(d.path()));
    ASSERT_TRUE(test::reach_menu(run));
    std::string error;
    ASSERT_TRUE(run.open_scene("fox", error)) << error;
    ASSERT_GE(run.run_until(
                  [&] { return run.screen() == "coloring" && run.count<swap_room>() == 0; }, 300),
              0);
    auto* back = run.first<btnBack>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->depth, -10);
    if (by_key) {
      run.back_key();
      run.frames(2);  // the pool hands the key over a frame later
      EXPECT_EQ(run.count<swap_room>(), 1u) << "the key acts at once, without the squeeze";
    } else {
      run.press_down(62, 50);
      run.frames(4);
      EXPECT_EQ(back->btn_frozen, 1);
      EXPECT_LT(back->image_xscale, 1.0);
      EXPECT_EQ(run.count<swap_room>(), 0u) << "nothing before the squeeze ends";
      run.release();
      run.frames(5);  // the ninth frame counted from the tap
      EXPECT_EQ(run.count<swap_room>(), 1u);
    }
    EXPECT_GE(run.run_until_screen("menu", 300), 0);
  }
}

TEST(buttons, one_button_at_a_time_and_one_action_per_press) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& a = run.w().create<counting_btn>(300, 300, -20);
  auto& b = run.w().create<counting_btn>(500, 300, -20);

  // Two quick taps on A: one action, on the ninth frame from the first.
  run.tap(300, 300);
  run.tap(300, 300);
  run.frames(3);
  EXPECT_EQ(a.actions, 1);

  // A tap on B while A squeezes does nothing; B works once A is done.
  run.press_down(300, 300);
  run.frames(1);
  run.release();
  run.tap(500, 300);
  EXPECT_EQ(b.btn_frozen, 0);
  run.frames(10);
  EXPECT_EQ(a.actions, 2);
  EXPECT_EQ(b.actions, 0);
  run.tap(500, 300);
  run.frames(6);
  EXPECT_EQ(b.actions, 1);

  // A button destroyed mid-press leaves the others free.
  run.press_down(300, 300);
  run.frames(1);
  run.release();
  EXPECT_EQ(b.mt_enable, 0);
  run.w().destroy(a);
  EXPECT_EQ(b.mt_enable, 1);
}

TEST(buttons, the_back_key_waits_for_the_end_of_a_transition) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_GE(run.run_until([&] { return run.first<btnBack>() != nullptr; }, 300), 0);
  ASSERT_EQ(run.count<swap_room>(), 1u) << "the fade into the picture is still running";
  run.back_key();
  run.frames(2);
  ASSERT_GE(run.run_until([&] { return run.count<swap_room>() == 0; }, 120), 0);
  EXPECT_EQ(run.screen(), "coloring") << "the key during the transition did nothing";
  run.back_key();
  run.frames(2);
  EXPECT_GE(run.run_until_screen("menu", 300), 0);
}

TEST(buttons, the_locker_dims_the_screen_and_takes_every_tap_below_its_owner) {
  test::temp_dir d;
  auto setup = test::menu_setup(d.path());
  setup.window = {1024, 575};
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  auto& below = run.w().create<counting_btn>(500, 300, -20);
  auto& owner = run.w().create<counting_btn>(800, 100, -1000);
  const auto before = run.pixel(200, 450);
  auto& locker = run.w().create<screen_locker>(0, 0);
  EXPECT_LT(locker.depth, -1000) << "on top of everything when made";
  locker.depth = owner.depth + 1;
  locker.action = {owner.self(), 3};
  run.frames(1);
  const auto after = run.pixel(200, 450);
  // 60 % black over the picture (the blend leaves a little more than 40 % of each channel).
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_GT(after[ch], before[ch] * 0.35) << ch;
    EXPECT_LT(after[ch], before[ch] * 0.5) << ch;
  }

  run.tap(500, 300);  // on the button under the dimmed sheet
  run.frames(10);
  EXPECT_EQ(below.actions, 0);
  EXPECT_EQ(owner.commands, 1);
  run.tap(800, 100);  // the owner, above the sheet, still works
  run.frames(10);
  EXPECT_EQ(owner.actions, 1);
}

TEST(buttons, the_rating_prompt_comes_once_per_launch_on_the_first_parents_visit) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto shown = [&] { return run.state_at("services.rating_prompts"); };
  EXPECT_EQ(shown(), 0);
  auto* other = &run.w().create<btnOther>(300, 300, -20);
  run.frames(19);
  EXPECT_EQ(shown(), 0);
  run.frames(2);
  EXPECT_EQ(shown(), 1);
  run.w().destroy(*other);
  run.w().create<btnOther>(300, 300, -20);
  run.frames(40);
  EXPECT_EQ(shown(), 1);
}

// align_ui type 0 keeps a corner button at its distance from the visible top-left corner.
TEST(buttons, align_ui_keeps_corner_buttons_in_the_visible_corner) {
  struct row {
    int w, h;
    double x, y;
  };
  const row rows[] = {
      {1024, 575, 62, 50}, {2400, 1080, 62 - 126.8889, 50}, {800, 800, 62, 50 - 112.5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    game_context c;
    world w;
    c.set_world(w);
    auto plat = make_headless_platform(r.w, r.h);
    c.set_platform(*plat);
    ASSERT_TRUE(setup_view(c));
    auto& b = w.create<counting_btn>(62, 50, -10);
    b.on_screen_start();
    EXPECT_NEAR(b.x, r.x, 1e-3);
    EXPECT_NEAR(b.y, r.y, 1e-3);
    b.btn_auto_align = 0;
    b.x = 62;
    b.on_screen_start();
    EXPECT_EQ(b.x, 62);
  }
}

}  // namespace
}  // namespace px

namespace px {
namespace {
// Buttons laid out with a screen's frames stay with them on a wide display.
TEST(buttons, align_ui_leaves_buttons_away_from_the_corner_in_place) {
  game_context c;
  world w;
  c.set_world(w);
  auto plat = make_headless_platform(2400, 1080);
  c.set_platform(*plat);
  ASSERT_TRUE(setup_view(c));
  auto& b = w.create<counting_btn>(312, 272, -10);
  b.on_screen_start();
  EXPECT_EQ(b.x, 312);
  EXPECT_EQ(b.y, 272);
}
}  // namespace
}  // namespace px
