// A story as a child goes through it: the page selection that reaches only as far as the next
// page to colour, the page screen with its buttons, the playback that turns the pages on one
// screen, and the whole road through "sc_dogs" by script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/coloring/help_hand.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/menu/menu_btn_next.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "game/menu/menu_preview.hpp"
#include "game/stories/scenarios_control.hpp"
#include "game/stories/scenarios_play_btn.hpp"
#include "game/stories/scenarios_sel_control.hpp"
#include "game_harness.hpp"
#include "recorders.hpp"
#include "golden.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using test::recorded_voices;

constexpr int pages = 5;


// A returning player who has completed `count` pages of "sc_dogs", every region of the story
// coloured in the save map when `coloured`.
test::game_setup story_setup(const test::temp_dir& d, int count, recorded_voices& voices,
                             bool coloured = false) {
  const fs::path data = d.path() / "data";
  auto s = test::menu_setup(data, {{"scenarios", {{"sc_dogs", count}}},
                                   {"completed", {{"sc_dogs", count == pages ? 1 : 0}}}});
  if (coloured) {
    fs::create_directories(data / "saves");
    json map = json::object();
    for (int n = 0; n < 200; ++n) map[std::to_string(n)] = 3490034;
    std::string error;
    EXPECT_TRUE(test::game_store().save(data / "saves" / "sc_dogs.map", map, error)) << error;
  }
  s.prepare = [&voices](test::game_harness& h) { h.c().set_voices(voices); };
  return s;
}

bool settled(test::game_harness& run, const std::string& screen) {
  return run.run_until_screen(screen, 600) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 120) >= 0;
}

// The page selection of "sc_dogs", reached from the menu as the menu's preview does.
bool open_story(test::game_harness& run) {
  std::string error;
  if (!test::reach_menu(run) || !run.open_scene("sc_dogs", error)) return false;
  return settled(run, "scenarios_preview");
}

// Page `page` on the page screen, as the page selection's preview opens it.
bool open_page(test::game_harness& run, int page, int playing = 0) {
  if (!test::reach_menu(run)) return false;
  auto& gs = run.c().gs;
  gs.scene = "sc_dogs";
  gs.scene_n = 3;
  gs.scenarios_n = page;
  gs.scenarios_play = playing;
  room_goto_ext(run.c(), rm_scenarios, 0, 1);
  return settled(run, "scenarios");
}

std::vector<int> locks(test::game_harness& run) {
  std::vector<int> out(pages, -1);
  for (auto* m : run.w().all<menu_mini>())
    if (m->numb >= 0 && m->numb < pages) out[static_cast<std::size_t>(m->numb)] = m->sc_lock;
  return out;
}

// The selection opens on the next page to colour, the strip reaching no further; the hint two
// seconds later points at the preview (or at the play button of a complete story); a tap on a
// closed page says it is closed and moves nothing.
TEST(stories, the_page_selection_opens_on_the_next_page_to_colour_and_reaches_no_further) {
  struct row {
    int count;
    int selected;
    std::vector<int> locked;
    bool left_arrow;
    bool play_button;
  };
  const row rows[] = {
      {0, 0, {0, 1, 1, 1, 1}, false, false},
      {2, 2, {0, 0, 0, 1, 1}, true, false},
      {5, 4, {0, 0, 0, 0, 0}, true, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("count " + std::to_string(r.count));
    test::temp_dir d;
    recorded_voices voices;
    test::game_harness run(story_setup(d, r.count, voices));
    ASSERT_TRUE(open_story(run));
    auto& gs = run.c().gs;
    EXPECT_EQ(gs.scenarios_n, r.selected);
    EXPECT_EQ(voices.count("coloring_sc_0_0 0"), 1);
    auto* strip = run.first<menu_mini_mask>();
    auto* control = run.first<scenarios_sel_control>();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(strip->circular);
    EXPECT_EQ(strip->offset, 250 * r.selected);
    EXPECT_EQ(strip->max_offset, 250 * r.selected);
    EXPECT_EQ(locks(run), r.locked);
    for (auto* m : run.w().all<menu_mini>()) {
      if (m->numb == r.selected) {
        EXPECT_EQ(run.first<menu_preview>()->spr_prev, m->sprite_index);
        EXPECT_DOUBLE_EQ(m->x, 512);
      }
    }
    for (auto* a : run.w().all<menu_btn_next>()) {
      const bool shown = a->mode > 0 ? r.left_arrow : false;  // the right end is the strip's end
      EXPECT_DOUBLE_EQ(a->image_alpha, shown ? 1 : 0) << "arrow " << a->mode;
    }
    EXPECT_EQ(run.count<scenarios_play_btn>(), r.play_button ? 1u : 0u);

    voices.lines.clear();
    ASSERT_GE(run.run_until([&] { return run.count<help_hand>() > 0; }, 200), 0);
    const auto* hand = run.first<help_hand>();
    if (r.play_button) {
      EXPECT_TRUE(control->help_arr.empty());
      EXPECT_DOUBLE_EQ(hand->xstart, 962);
      EXPECT_DOUBLE_EQ(hand->ystart, 50);
      EXPECT_TRUE(voices.lines.empty());
      continue;
    }
    EXPECT_EQ(control->help_arr, std::vector<int>{r.count});
    EXPECT_DOUBLE_EQ(hand->xstart, 512);
    EXPECT_DOUBLE_EQ(hand->ystart, 200);
    EXPECT_EQ(voices.lines, std::vector<std::string>{"coloring_sc_1_0 0"});

    voices.lines.clear();
    run.tap(762, 488);  // the closed page right of the selection
    run.frames(30);
    EXPECT_EQ(voices.lines, std::vector<std::string>{"coloring_sc_locked_1 0"});
    EXPECT_EQ(strip->offset, 250 * r.selected);
    EXPECT_EQ(gs.scenarios_n, r.selected);
  }
}

// With 2 of 5 done the child scrolls back to page 0; 12 seconds after the last release the
// strip turns back to page 2 and the hand shows over the preview, without a voice line.
TEST(stories, scrolled_away_the_hint_turns_the_strip_back_to_the_next_page_in_silence) {
  test::temp_dir d;
  recorded_voices voices;
  test::game_harness run(story_setup(d, 2, voices));
  ASSERT_TRUE(open_story(run));
  auto* strip = run.first<menu_mini_mask>();
  auto* control = run.first<scenarios_sel_control>();
  run.tap(262, 488);
  run.frames(30);
  run.tap(262, 488);
  run.frames(30);
  ASSERT_EQ(strip->offset, 0);
  EXPECT_EQ(run.c().gs.scenarios_n, 0);
  EXPECT_EQ(control->timer[scenarios_sel_control::tm_hint], 12 * 60 - 31);
  voices.lines.clear();
  run.frames(12 * 60 - 30);
  EXPECT_EQ(control->show_hand, 1);
  EXPECT_EQ(run.count<help_hand>(), 0u);
  ASSERT_GE(run.run_until([&] { return run.count<help_hand>() > 0; }, 100), 0);
  EXPECT_EQ(strip->offset, 500);
  EXPECT_EQ(run.c().gs.scenarios_n, 2);
  EXPECT_EQ(control->show_hand, 0);
  EXPECT_EQ(control->timer[scenarios_sel_control::tm_hint], 9 * 60);
  EXPECT_EQ(voices.lines, std::vector<std::string>{});
}

// The preview opens the selected page and remembers the story; back from the page the greeting
// is not spoken again, while a new arrival from the menu speaks it.
TEST(stories, back_from_a_page_the_selection_does_not_greet_again) {
  test::temp_dir d;
  recorded_voices voices;
  test::game_harness run(story_setup(d, 2, voices));
  ASSERT_TRUE(open_story(run));
  run.tap(512, 210);
  ASSERT_TRUE(settled(run, "scenarios"));
  EXPECT_EQ(run.c().gs.scenarios_n, 2);
  EXPECT_EQ(run.state_at("settings.last_scene"), 3);
  run.tap(62, 50);
  ASSERT_TRUE(settled(run, "scenarios_preview"));
  EXPECT_EQ(voices.count("coloring_sc_0_0 0"), 1);
  run.tap(62, 50);
  ASSERT_TRUE(settled(run, "menu"));
  std::string error;
  ASSERT_TRUE(run.open_scene("sc_dogs", error)) << error;
  ASSERT_TRUE(settled(run, "scenarios_preview"));
  EXPECT_EQ(voices.count("coloring_sc_0_0 0"), 2);
}

// The page screen: the play/stop and next buttons only on a page completed before, the play
// button only for a complete story that is not playing, and in the playback the page plays at
// once with the pause look.
TEST(stories, the_page_screen_has_its_buttons_by_the_pages_done_before) {
  struct row {
    int count, page, playing;
    bool coloured;  // a coloured page that opens complete counts before the buttons are made
    bool play_stop, play_button;
  };
  const row rows[] = {
      {2, 1, 0, true, true, false},
      {2, 2, 0, false, false, false},
      {5, 4, 0, true, true, true},
      {5, 0, 1, true, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("count " + std::to_string(r.count) + " page " + std::to_string(r.page));
    test::temp_dir d;
    recorded_voices voices;
    test::game_harness run(story_setup(d, r.count, voices, r.coloured));
    ASSERT_TRUE(open_page(run, r.page, r.playing));
    EXPECT_EQ(run.count<paint_btn_play_stop>(), r.play_stop ? 1u : 0u);
    EXPECT_EQ(run.count<paint_btn_next>(), r.play_stop ? 1u : 0u);
    EXPECT_EQ(run.count<scenarios_play_btn>(), r.play_button ? 1u : 0u);
    EXPECT_EQ(run.count<paint_btn_clear>(), 0u);
    auto* s = run.first<paint_scene>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->setup().file, "scenarios/sc_dogs/sc_dogs_" + std::to_string(r.page) + ".json");
    EXPECT_EQ(s->running(), r.playing == 1);
    EXPECT_EQ(run.count<paint_color>(), 36u);
    if (auto* b = run.first<paint_btn_play_stop>()) {
      EXPECT_EQ(b->active, 1) << "the coloured page can be played";
      EXPECT_EQ(b->state == paint_btn_play_stop::look::pause, r.playing == 1);
    }
    EXPECT_EQ(voices.count("coloring_sc_1_0 0"), r.playing == 1 ? 0 : 1);
  }
}

// The playback turns to the next page on the same screen when a page's animation ends, with
// the frame, bar and buttons on the new picture; the back button ends it.
TEST(stories, the_playback_turns_the_page_without_a_screen_change_and_back_ends_it) {
  test::temp_dir d;
  recorded_voices voices;
  test::game_harness run(story_setup(d, pages, voices, true));
  ASSERT_TRUE(open_story(run));
  run.tap(962, 50);
  ASSERT_TRUE(settled(run, "scenarios"));
  auto& gs = run.c().gs;
  EXPECT_EQ(gs.scenarios_play, 1);
  EXPECT_EQ(gs.scenarios_n, 0);
  EXPECT_EQ(run.count<scenarios_play_btn>(), 0u);
  const auto first = run.first<paint_scene>()->self();
  ASSERT_GE(run.run_until([&] { return gs.scenarios_n == 1; }, 400), 0);
  EXPECT_EQ(run.screen(), "scenarios");
  EXPECT_EQ(run.count<swap_room>(), 0u);
  EXPECT_FALSE(run.w().exists(first));
  auto* s = run.first<paint_scene>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->running());
  EXPECT_EQ(s->setup().file, "scenarios/sc_dogs/sc_dogs_1.json");
  EXPECT_EQ(run.first<paint_frame>()->action.target, s->self());
  EXPECT_EQ(run.first<paint_btn_play_stop>()->action.target, s->self());
  EXPECT_EQ(run.state_at("settings.scenarios.sc_dogs"), pages);

  run.tap(62, 50);
  ASSERT_TRUE(settled(run, "scenarios_preview"));
  EXPECT_EQ(gs.scenarios_play, 0);
  EXPECT_EQ(gs.scenarios_n, pages - 1);
}

// Completing a page counts once, in order: an earlier page coloured again leaves the count.
TEST(stories, only_the_next_page_to_colour_raises_the_count) {
  struct row {
    int count, page, after, completed;
  };
  const row rows[] = {{4, 2, 4, 0}, {2, 2, 3, 0}, {4, 4, 5, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE("count " + std::to_string(r.count) + " page " + std::to_string(r.page));
    test::temp_dir d;
    recorded_voices voices;
    test::game_harness run(story_setup(d, r.count, voices));
    ASSERT_TRUE(open_page(run, r.page));
    auto* s = run.first<paint_scene>();
    ASSERT_NE(s, nullptr);
    run.set_state("draw_col", 3490034);
    for (int n = 0; n < 200; ++n)
      if (s->regions().prest_slots[static_cast<std::size_t>(n)]) s->apply_colour(n, 300, 300);
    ASSERT_TRUE(s->regions().complete());
    EXPECT_EQ(run.state_at("settings.scenarios.sc_dogs"), r.after);
    EXPECT_EQ(run.state_at("settings.completed.sc_dogs"), r.completed);
  }
}

// A story name that has no page count never builds a story screen.
TEST(stories, a_story_without_a_page_count_goes_back_to_the_menu) {
  test::temp_dir d;
  recorded_voices voices;
  test::game_harness run(story_setup(d, 0, voices));
  ASSERT_TRUE(test::reach_menu(run));
  for (int screen : {rm_scenarios_preview, rm_scenarios}) {
    run.c().gs.scene = "sc_nothing";
    room_goto_ext(run.c(), screen, 0, 1);
    ASSERT_TRUE(settled(run, "menu"));
    EXPECT_EQ(run.count<scenarios_sel_control>() + run.count<scenarios_control>(), 0u);
  }
  EXPECT_EQ(run.logged("stories: \"sc_nothing\" has no page count; back to the menu"), 2);
}

// The script a tester runs: from a new save area it colours the five pages of "sc_dogs" by
// taps, each page's animation leading to the next, and then plays the story through.
TEST(stories_script, colours_every_page_of_sc_dogs_and_plays_the_story_through) {
  test::temp_dir d;
  std::string script =
      test::read_file(fs::path(PIXTERS_FIXTURES_DIR) / "scripts" / "story_sc_dogs.txt");
  std::vector<fs::path> shots;
  for (const char* name : {"story_select_new.png", "story_select_complete.png",
                           "story_play_page_1.png", "story_play_page_3.png"}) {
    const auto at = script.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    shots.push_back(d.path() / name);
    script.replace(at, std::string(name).size(), shots.back().string());
  }
  test::write_file(d.path() / "story.txt", script);
  const auto r = test::run_pixters({"--headless", "--audio", "none", "--window", "64x36", "--seed",
                                    "3", "--data-dir", (d.path() / "data").string(), "--script",
                                    (d.path() / "story.txt").string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot)) << shot;
  const auto settings = test::game_store().load(d.path() / "data" / "setting.json");
  ASSERT_TRUE(settings);
  EXPECT_EQ((*settings)["completed"]["sc_dogs"], 1);
  EXPECT_EQ((*settings)["scenarios"]["sc_dogs"], pages);
}

// What analytics receives when a page completed before is played and the next button leads to
// the following page: its entry carries the flag "1".
TEST(stories_script, a_page_reached_by_the_next_button_reports_as_the_golden_log_says) {
  test::temp_dir d;
  const fs::path data = d.path() / "data";
  json map = json::object();
  for (int n = 0; n < 200; ++n) map[std::to_string(n)] = 2995737;
  std::string error;
  fs::create_directories(data / "saves");
  ASSERT_TRUE(test::game_store().save(data / "saves" / "sc_dogs.map", map, error)) << error;
  const fs::path script = d.path() / "next_page.txt";
  // Entry 3 is "sc_dogs"; with page 0 done the selection opens on page 1, one tap left is 0.
  test::write_file(script,
                   "set settings.lang \"en\"\nset settings.pixt_intro 0\n"
                   "set game_state.current_mod \"en\"\nset settings.scenarios.sc_dogs 1\n"
                   "until-screen menu\nframes 40\n"
                   "tap 762 488\nframes 30\ntap 762 488\nframes 30\ntap 762 488\nframes 30\n"
                   "tap 512 210\nuntil-screen scenarios_preview\nframes 40\n"
                   "tap 262 488\nframes 30\nexpect game_state.scenarios_n 0\n"
                   "tap 512 210\nuntil-screen scenarios\nframes 40\n"
                   "tap 720 131\nframes 360\nexpect entities.paint_btn_next.0.show 1\n"
                   "frames 15\ntap 713 533\nuntil-screen swap\nuntil-screen scenarios\n"
                   "frames 30\nexpect game_state.scenarios_n 1\n");
  const fs::path events = d.path() / "events.jsonl";
  const auto r =
      test::run_pixters({"--headless", "--audio", "none", "--window", "64x36", "--seed", "3",
                         "--data-dir", data.string(), "--analytics-log", events.string(),
                         "--script", script.string(), "--device-lang", "de", "--network", "off"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string log = test::read_file(events);
  EXPECT_NE(log.find(R"("rm_scenarios":{"enter":{"1":{"sc_dogs_1":"0"}}})"), std::string::npos);
  test::expect_golden(log, "story_next_page.jsonl");
}

}  // namespace
}  // namespace px
