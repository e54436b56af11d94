// The things around the picture: the progress bar, the clear button's tap and hold, the
// play/stop button following completion, and the next button's wait, save and choice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/coloring/help_hand.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_progress.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game_harness.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// The colour put in draw_col before colouring; the save test expects this same number back in the
// map.
constexpr std::uint32_t red = 3490034;

// Each test declares its temp_dir before the game, so the folder with the scene outlives the game
// that reads it.
test::game_setup fixture_setup(const test::temp_dir& d) {
  test::add_fixture_scene(d.path() / "assets", "boat");
  return test::picture_setup(d.path());
}

// The fixture picture's three regions, coloured one after another.
void colour(paint_scene& s, int regions) {
  // The array bounds regions at 3. Every call starts again at region 7, so colour(s, 1) followed
  // by colour(s, 3) recolours 7 and then adds 2 and 9.
  const int numbers[] = {7, 2, 9};
  for (int k = 0; k < regions; ++k) s.apply_colour(numbers[k], 300, 300);
}

TEST(frame_buttons, the_progress_target_and_the_next_entry_rules) {
  // Only the two ends are exact. Between them the target is 0.9 * done / total + 0.04, so 1 of 5
  // gives 0.22 and 4 of 5 gives 0.76.
  EXPECT_EQ(paint_progress::target(0, 5), 0);
  EXPECT_NEAR(paint_progress::target(1, 5), 0.9 / 5 + 0.04, 1e-12);
  EXPECT_NEAR(paint_progress::target(4, 5), 0.9 * 4 / 5 + 0.04, 1e-12);
  EXPECT_EQ(paint_progress::target(5, 5), 1);

  const auto& list = alive_col_list();
  const int n = static_cast<int>(list.size());
  const int balloon = n - 1, fox = static_cast<int>(std::find(list.begin(), list.end(), "fox") - list.begin());
  // One completion flag per catalogue entry, in list order; 0 marks an entry as unfinished.
  std::vector<int> all(list.size(), 1);
  EXPECT_EQ(list[static_cast<std::size_t>(next_catalogue_entry(list, balloon, all))],
            "grasshopper_and_ants") << "everything completed wraps to the start";
  auto some = all;
  // One gap lies before the fox and one right after it. A search from the fox stops at fox + 1; a
  // search from fox + 2 finds nothing up to the end and wraps round to 3.
  some[3] = 0;  // sc_dogs
  some[static_cast<std::size_t>(fox) + 1] = 0;
  EXPECT_EQ(next_catalogue_entry(list, fox, some), fox + 1) << "the first unfinished from here on";
  EXPECT_EQ(next_catalogue_entry(list, fox + 2, some), 3) << "else from the start";
}

TEST(frame_buttons, the_bar_eases_in_and_the_play_button_follows_completion) {
  test::temp_dir d;
  test::game_harness run(fixture_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  auto* bar = run.first<paint_progress>();
  auto* play = run.first<paint_btn_play_stop>();
  run.set_state("draw_col", red);
  colour(*s, 1);
  run.frames(1);
  // One region of three: 0.3 + 0.04 = 0.34. progr jumps to its target within a frame, while
  // temp_progr needs about a dozen more to come within 0.001.
  EXPECT_NEAR(bar->progr, 0.9 / 3 + 0.04, 1e-9);
  EXPECT_LT(bar->temp_progr, bar->progr) << "the shown value eases in";
  run.frames(12);
  EXPECT_NEAR(bar->temp_progr, bar->progr, 1e-3);
  colour(*s, 3);
  run.frames(11);
  EXPECT_EQ(bar->progr, 1);
  EXPECT_EQ(play->active, 1);
  EXPECT_NEAR(play->image_alpha, 1, 1e-9);
  // With two of three regions left the target is 0.6 + 0.04 = 0.64. active drops at once, but
  // image_alpha takes several frames to reach exactly 0.
  s->command(paint_scene::cmd_clear_last);  // undo: below 1 again, the button fades out
  run.frames(3);
  EXPECT_EQ(play->active, 0);
  EXPECT_LT(play->image_alpha, 1);
  run.frames(10);
  EXPECT_EQ(play->image_alpha, 0);
}

TEST(frame_buttons, a_short_tap_clears_one_colour_and_holding_clears_every_fourth_frame) {
  test::temp_dir d;
  test::game_harness run(fixture_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  auto* clear = run.first<paint_btn_clear>();
  run.set_state("draw_col", red);
  EXPECT_EQ(clear->active, 0);
  colour(*s, 3);
  EXPECT_EQ(clear->active, 1);

  // Released this early, the press counts as a tap and takes off a single colour, leaving two for
  // the hold below.
  run.tap(clear->x, clear->y);  // 3 frames down
  run.frames(10);
  EXPECT_EQ(s->regions().scene_hit_cnt, 2) << "one colour off";

  // Records the button's own counter at each frame in which a colour went. The first clear comes
  // at 16 and the next four later, at 20; the 40-frame cap ends the loop if clearing stalls.
  std::vector<int> cleared_at;
  run.press_down(clear->x, clear->y);
  for (int f = 1; f <= 40 && s->regions().scene_hit_cnt > 0; ++f) {
    const int before = s->regions().scene_hit_cnt;
    run.frames(1);
    if (s->regions().scene_hit_cnt < before) cleared_at.push_back(clear->count_clear);
  }
  EXPECT_EQ(cleared_at, (std::vector<int>{16, 20}));
  EXPECT_EQ(clear->active, 0) << "nothing left to clear";
  // Running out of colours ends the press while the finger is still down, before the release
  // arrives.
  EXPECT_EQ(clear->press, 0);
  run.release();
  run.frames(12);
  EXPECT_EQ(s->regions().scene_hit_cnt, 0) << "the release after a hold clears nothing more";
}

TEST(frame_buttons, the_next_button_waits_ten_seconds_and_for_a_hidden_pixter) {
  for (const bool pixter : {false, true}) {
    SCOPED_TRACE(pixter ? "pixter holds a colour" : "no pixter");
    test::temp_dir d;
    test::game_harness run(fixture_setup(d));
    ASSERT_TRUE(run.ok()) << run.error();
    // Set before the picture opens, since the scene's pixter_in_play is checked straight after
    // opening.
    if (!pixter) run.c().settings().set_pixter("boat", 0);
    auto* s = test::open_picture(run, "boat");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->pixter_in_play(), pixter);
    auto* next = run.first<paint_btn_next>();
    next->command(paint_btn_next::cmd_start_countdown);
    // Stops five frames short of the countdown, then runs to fifteen past it, so both sides of the
    // limit are seen. With a pixter in play, the elapsed time alone neither shows nor enables the
    // button.
    run.frames(paint_btn_next::countdown_frames - 5);
    EXPECT_EQ(next->show, 0);
    run.frames(20);
    EXPECT_EQ(next->show, pixter ? 0 : 1);
    EXPECT_EQ(next->mt_enable, pixter ? 0 : 1);
  }
}

TEST(frame_buttons, the_next_button_saves_a_fresh_colouring_before_it_leaves) {
  test::temp_dir d;
  test::game_harness run(fixture_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  // Without this the pixter would keep the next button hidden and there would be nothing to tap.
  run.c().settings().set_pixter("boat", 0);
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  auto* next = run.first<paint_btn_next>();
  next->command(paint_btn_next::cmd_start_countdown);
  run.frames(paint_btn_next::countdown_frames + 15);
  ASSERT_EQ(next->show, 1);
  run.set_state("draw_col", red);
  colour(*s, 1);
  // The delayed save is still pending, and the few frames below are far less than its second, so a
  // map found on disk must come from the button's own save.
  ASSERT_GT(s->timer[paint_scene::tm_save], 0) << "the save waits a second";
  run.tap(next->x, next->y);
  run.frames(8);
  const auto saved = run.load_map(run.paths().save_map("boat"));
  ASSERT_TRUE(saved.has_value());
  // The map is keyed by region number as text; 7 is the region that colour() fills first.
  EXPECT_EQ((*saved)["7"], red);
  // The first unfinished entry from here on is this very picture: it opens again.
  EXPECT_EQ(run.state_at("game_state.scene"), "boat");
  // The scene was already boat before the tap, so room_pre is what shows that a change was
  // requested.
  EXPECT_EQ(run.state_at("game_state.room_pre"), rm_coloring) << "the change was asked for here";
}

TEST(frame_buttons, the_hand_pulses_glides_and_goes_and_a_colouring_removes_it) {
  test::temp_dir d;
  test::game_harness run(fixture_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  auto& hand = run.w().create<help_hand>(100, 100, -10);
  // From (100, 100) the way is 300 across and 400 down, hence 500.
  hand.glide_to(400, 500);  // 500 units: 34 frames of gliding
  // The hand destroys itself at the end of its glide, so the wait asks the world through this
  // handle instead of touching the reference.
  const handle h = hand.self();
  // The hand pulses in place first, so x has not moved after 23 frames. Twenty more are fewer than
  // the glide's 34, which leaves it between the two ends.
  run.frames(23);
  EXPECT_EQ(hand.x, 100);
  run.frames(20);
  EXPECT_GT(hand.x, 100);
  EXPECT_LT(hand.x, 400);
  ASSERT_GE(run.run_until([&] { return !run.w().exists(h); }, 120), 0);

  // This hand gets no glide target. No frame runs between the colouring and the count, so the
  // colouring itself must remove it.
  run.w().create<help_hand>(100, 100, -10);
  run.set_state("draw_col", red);
  colour(*s, 1);
  EXPECT_EQ(run.count<help_hand>(), 0u);
}

}  // namespace
}  // namespace px
