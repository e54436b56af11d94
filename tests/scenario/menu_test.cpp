// The menu as a child uses it: the strip's drag, coast and snap, the arrows, the thumbnails
// and their badges, and the preview that opens the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/coloring/help_hand.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/menu/menu_control.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "game/menu/menu_preview.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/dlg.hpp"
#include "game_harness.hpp"
#include "recorders.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/input.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;
namespace fs = std::filesystem;

test::game_setup menu_setup(const test::temp_dir& d, json extra = json::object()) {
  json settings{{"lang", "en"}, {"pixt_intro", 0}};
  settings.update(extra);
  std::string error;
  EXPECT_TRUE(test::game_store().save(d.path() / "setting.json", settings, error)) << error;
  test::game_setup s;
  s.data_dir = d.path();
  s.seed = 5;
  return s;
}

bool reach_menu_here(test::game_harness& run) {
  return run.ok() && run.run_until_screen("menu", 600) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 120) >= 0;
}

// The hint would move the strip on its own; the tests move it themselves.
void quiet_hint(test::game_harness& run) {
  if (auto* c = run.first<menu_control>()) c->arm(menu_control::tm_hint, -1);
}

void push_touch(test::game_harness& run, input_event::kind k, double x, double y) {
  double wx = 0, wy = 0;
  run.c().input().mapping().to_window(x, y, wx, wy);
  run.c().input().push({k, 0, wx, wy});
}

struct travel {
  int jump = 0;    // offset right after the release, before any frame
  int speed = 0;   // speed right after the release
  int frames = 0;  // frames that moved the strip
  int rest = 0;    // offset at rest
  std::vector<int> steps;
  bool selected = false;
  int selected_at_step = 0;  // the step (units moved) of the frame that changed scene_n
};

travel coast(test::game_harness& run, menu_mini_mask& m) {
  travel t;
  t.jump = m.offset;
  t.speed = m.scroll_spd;
  const int before = run.c().gs.scene_n;
  for (int i = 0; i < 200 && m.scroll_spd != 0; ++i) {
    const int at = m.offset;
    run.frames(1);
    if (m.offset != at) {
      ++t.frames;
      int step = m.offset - at;
      if (step > 5000) step -= m.max_offset;
      if (step < -5000) step += m.max_offset;
      t.steps.push_back(step);
    }
    if (!t.selected && run.c().gs.scene_n != before) {
      t.selected = true;
      t.selected_at_step = t.steps.empty() ? 0 : t.steps.back();
    }
  }
  t.rest = m.offset;
  return t;
}

TEST(menu, the_strip_lands_exactly_on_a_slot_after_taps_and_flings) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_here(run));
  auto* m = run.first<menu_mini_mask>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->max_offset, 10250);

  struct row {
    const char* name;
    int from;
    bool tap;
    double arg;  // touch x of a tap, or the speed of a fling
    int jump, speed, frames, rest;
  };
  const row rows[] = {
      {"right neighbour", 1000, true, 762, 1010, 32, 15, 1250},
      {"124 right of the centre stays", 1000, true, 636, 1000, 0, 0, 1000},
      {"125 right of the centre moves", 1000, true, 637, 1010, 32, 15, 1250},
      {"two slots right", 1000, true, 1012, 994, 46, 22, 1500},
      {"left neighbour", 1000, true, 262, 990, -32, 15, 750},
      {"fling 90", 1037, false, 90, 1020, 90, 44, 3000},
      {"fling over 90 is held to 90", 1037, false, 140, 1020, 90, 44, 3000},
      {"fling -90 wraps round", 1037, false, -90, 1070, -92, 45, 9250},
      {"speed 5 snaps back", 1037, false, 5, 1042, -14, 6, 1000},
      {"from entry 0 to entry 40", 0, true, 262, -10, -32, 15, 10000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    quiet_hint(run);
    m->offset = r.from;
    m->scroll_spd = 0;
    m->place_thumbnails();
    run.c().gs.scene_n = menu_mini_mask::nearest_slot(r.from) % 41;
    m->pr_offset = run.c().gs.scene_n;
    if (r.tap) {
      m->select = 1;
      m->prev_x = r.arg + 50;  // not a tap on the centred thumbnail: nothing opens
      m->release_at(r.arg);
    } else {
      m->select = 0;
      m->scroll_spd = static_cast<int>(r.arg);
      m->release_at(700);
    }
    quiet_hint(run);
    const auto t = coast(run, *m);
    EXPECT_EQ(t.jump, r.jump);
    EXPECT_EQ(t.speed, r.speed);
    EXPECT_EQ(t.frames, r.frames);
    EXPECT_EQ(t.rest, r.rest);
    EXPECT_EQ(run.c().gs.scene_n, r.rest / 250 % 41);
    EXPECT_EQ(m->pr_offset, r.rest / 250 % 41);
    if (r.tap && r.frames == 15) {
      // 30, 28 ... 2, and the selection changes as the speed comes down to 20.
      std::vector<int> expected;
      for (int s = 30; s >= 2; s -= 2) expected.push_back(r.speed > 0 ? s : -s);
      EXPECT_EQ(t.steps, expected);
      EXPECT_EQ(t.selected_at_step, r.speed > 0 ? 20 : -20);
    }
  }
  EXPECT_EQ(run.screen(), "menu");

  // At rest on entry 40: entry 0 shows right of it and entry 39 left, without a gap.
  double x40 = 0, x0 = 0, x39 = 0;
  for (auto* t : run.w().all<menu_mini>()) {
    if (t->numb == 40) x40 = t->x;
    if (t->numb == 0) x0 = t->x;
    if (t->numb == 39) x39 = t->x;
  }
  EXPECT_EQ(x40, 512);
  EXPECT_EQ(x0, 762);
  EXPECT_EQ(x39, 262);
}

TEST(menu,
     a_drag_follows_the_finger_and_flings_and_holding_an_arrow_turns_one_entry_every_14_frames) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_here(run));
  auto* m = run.first<menu_mini_mask>();
  ASSERT_NE(m, nullptr);
  quiet_hint(run);

  // A mouse drag to the left by 60 a frame: the strip moves 58 a frame (the friction takes 2),
  // and the fling carries it on to the slot nearest its landing point.
  push_touch(run, input_event::kind::touch_down, 800, 488);
  run.frames(1);
  EXPECT_EQ(m->md, 1);
  int x = 800;
  for (int i = 0; i < 5; ++i) {
    const int at = m->offset;
    x -= 60;
    push_touch(run, input_event::kind::touch_move, x, 488);
    run.frames(1);
    EXPECT_EQ(m->offset - at, 58);
  }
  EXPECT_EQ(m->select, 0);
  push_touch(run, input_event::kind::touch_up, x, 488);
  run.frames(1);
  EXPECT_EQ(m->md, 0);
  const auto t = coast(run, *m);
  // Released at 290 with speed 58: a jump of 8 onto the track to 1000, speed 54, then the
  // first coasting frame of 52.
  EXPECT_EQ(t.jump, 290 + 8 + 52);
  EXPECT_EQ(t.rest, 1000);
  EXPECT_EQ(run.screen(), "menu");

  // Hold the right arrow: towards 1250, 1500, 1750 ... each repeat exactly one slot on.
  m->offset = 1000;
  m->place_thumbnails();
  run.c().gs.scene_n = 4;
  quiet_hint(run);
  run.press_down(854, 210);
  std::vector<int> slots;
  for (int i = 0; i < 14 * 4; ++i) {
    run.frames(1);
    // Each repeat comes 2 short of the slot it was heading for.
    if (m->offset % 250 == 248) slots.push_back(m->offset + 2);
  }
  run.release();
  run.frames(1);
  const auto end = coast(run, *m);
  EXPECT_EQ(end.rest % 250, 0);
  EXPECT_GE(end.rest, 1750);
  ASSERT_GE(slots.size(), 3u);
  EXPECT_EQ(slots[0], 1250);
  EXPECT_EQ(slots[1], 1500);
  EXPECT_EQ(slots[2], 1750);
  EXPECT_EQ(run.screen(), "menu");
}

TEST(menu, a_tap_on_the_preview_opens_the_entry_on_the_ninth_frame_and_remembers_it) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_here(run));
  quiet_hint(run);
  auto* m = run.first<menu_mini_mask>();
  auto* p = run.first<menu_preview>();
  ASSERT_NE(p, nullptr);
  // Bring "fox" to the centre first.
  const auto& list = alive_col_list();
  const int fox = static_cast<int>(std::find(list.begin(), list.end(), "fox") - list.begin());
  m->offset = 250 * fox - 250;
  m->place_thumbnails();
  m->tap_at(762);
  coast(run, *m);
  ASSERT_EQ(run.c().gs.scene, "fox");
  run.frames(10);  // the wipe ends

  // Moved 31 units: abandoned, nothing opens.
  run.press_down(512, 210);
  run.frames(2);
  push_touch(run, input_event::kind::touch_move, 543, 210);
  run.frames(1);
  push_touch(run, input_event::kind::touch_up, 543, 210);
  run.frames(12);
  EXPECT_EQ(run.count<swap_room>(), 0u);

  // Moved 30 units and released off the preview's centre: it opens, on the ninth frame.
  run.press_down(512, 210);
  run.frames(2);
  push_touch(run, input_event::kind::touch_move, 542, 210);
  run.frames(1);
  push_touch(run, input_event::kind::touch_up, 542, 210);
  for (int i = 1; i <= 9; ++i) {
    run.frames(1);
    if (i == 2) run.tap(512, 210);  // a second tap meanwhile does nothing
    EXPECT_EQ(run.count<swap_room>() > 0, i >= 9) << "frame " << i;
    if (i == 2) i += 4;  // the tap ran four frames
  }
  EXPECT_EQ(run.c().settings().number("last_scene", -1), fox);
  ASSERT_GE(run.run_until_screen("coloring", 300), 0);
  EXPECT_EQ(run.c().gs.scene, "fox");
}

TEST(menu, quick_selection_changes_continue_the_wipe) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_here(run));
  quiet_hint(run);
  auto* p = run.first<menu_preview>();
  ASSERT_NE(p, nullptr);
  const int a = run.c().gfx().placeholder_sprite();
  const int before = p->spr_prev;
  p->show(a, 1);
  run.frames(3);
  EXPECT_NEAR(p->show_count, 0.45, 1e-9);
  p->show(a, -1);
  EXPECT_EQ(p->spr_prev, before) << "the picture underneath stays the first one";
  run.frames(3);
  EXPECT_NE(p->show_from, 0);
  run.frames(1);
  EXPECT_EQ(p->show_from, 0);
  EXPECT_EQ(p->spr_prev, a);
}

int thumb_of(test::game_harness& run, const std::string& name, menu_mini** out = nullptr) {
  const auto& list = alive_col_list();
  const int n = static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
  for (auto* t : run.w().all<menu_mini>())
    if (t->numb == n) {
      if (out) *out = t;
      return t->sprite_index;
    }
  return -1;
}

TEST(menu, a_scene_shows_its_saved_picture_until_it_is_cleared) {
  test::temp_dir d;
  {
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_here(run));
    const int s = thumb_of(run, "fox");
    EXPECT_EQ(s, run.c().gs.sprites.at("spr_preview_fox"));
    EXPECT_EQ(run.c().gs.sprites.count("save_fox"), 0u);
  }
  const fs::path saved = d.path() / "save_fox.png";
  {
    test::game_harness probe(menu_setup(d));
    fs::copy_file(fs::path(probe.c().assets_dir) / "previews" / "spr_preview_fox.png", saved);
  }
  {
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_here(run));
    EXPECT_EQ(thumb_of(run, "fox"), run.c().gs.sprites.at("save_fox"));
    auto* c = run.first<menu_control>();
    const auto& list = alive_col_list();
    const int fox = static_cast<int>(std::find(list.begin(), list.end(), "fox") - list.begin());
    EXPECT_EQ(std::count(c->help_list.begin(), c->help_list.end(), fox), 0)
        << "a started scene is no hint";
  }
  fs::remove(saved);
  {
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_here(run));
    EXPECT_EQ(thumb_of(run, "fox"), run.c().gs.sprites.at("spr_preview_fox"));
  }
}

TEST(menu, the_pixter_badge_shows_the_colour_it_holds_or_a_question_mark) {
  // colours: "0" open, "1" closed and free, else the scene whose pixter holds it.
  const auto closed_but = [](std::size_t held_at, const std::string& by, const char* rest) {
    json colours = json::array();
    for (std::size_t i = 0; i < draw_colors_list().size(); ++i)
      colours.push_back(i == held_at ? by : std::string(rest));
    return colours;
  };
  struct row {
    const char* name;
    json colours;
    int pixter;
    std::int64_t badge;
  };
  const std::size_t blue = 3;
  const row rows[] = {
      {"holds a colour", closed_but(blue, "fox", "0"), 1, draw_colors_list()[blue]},
      {"undecided with a free colour", closed_but(0, "1", "0"), 1, 0},
      {"found", closed_but(blue, "fox", "0"), 0, -1},
      {"every colour open or held by another scene", closed_but(blue, "boat", "0"), 1, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    test::temp_dir d;
    test::game_harness run(
        menu_setup(d, {{"colors", r.colours}, {"pixters", {{"fox", r.pixter}}}}));
    ASSERT_TRUE(reach_menu_here(run));
    menu_mini* t = nullptr;
    thumb_of(run, "fox", &t);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cv_col, r.badge);
  }
}

TEST(menu, a_stored_entry_outside_the_catalogue_starts_on_entry_0_and_is_repaired) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d, {{"last_scene", 99}}));
  ASSERT_TRUE(reach_menu_here(run));
  EXPECT_EQ(run.c().gs.scene_n, 0);
  EXPECT_EQ(run.first<menu_mini_mask>()->offset, 0);
  EXPECT_EQ(run.c().settings().number("last_scene", -1), 0);
}

struct recorded_greetings final : voice_player {
  void play(const std::string& line, int priority, callback) override {
    if (line.rfind("coloring_comeback_", 0) == 0 || line.rfind("coloring_hello_", 0) == 0)
      lines.push_back(line + " " + std::to_string(priority));
  }
  std::vector<std::string> lines;
};

// The greeting the app controller hands over is spoken once; the back key answers only after
// the menu's first 30 frames.
TEST(menu, the_greeting_is_spoken_once_and_the_back_key_opens_the_exit_dialog_after_30_frames) {
  test::temp_dir d;
  recorded_greetings voices;
  auto setup = menu_setup(d);
  setup.prepare = [&](test::game_harness& h) { h.c().set_voices(voices); };
  test::game_harness run(setup);
  ASSERT_TRUE(run.ok());
  ASSERT_GE(run.run_until_screen("menu", 600), 0);
  run.frames(2);
  run.back_key();
  run.frames(2);
  EXPECT_EQ(run.count<dlg>(), 0u);
  run.frames(40);
  run.back_key();
  run.frames(2);
  EXPECT_EQ(run.count<dlg>(), 1u);
  ASSERT_EQ(voices.lines.size(), 1u);
  EXPECT_EQ(voices.lines[0].back(), '0') << "at priority 0";
  EXPECT_EQ(run.first<menu_control>()->hello, "");
}

// A script flings the strip with a mouse drag, waits for it to rest, taps the preview and
// arrives on the colouring screen with the entry that stood under the preview.
TEST(menu, a_script_flings_the_strip_taps_the_preview_and_colours_that_entry) {
  test::temp_dir d;
  const fs::path script = d.path() / "fling.txt";
  const fs::path dump = d.path() / "after.json";
  std::string moves = "down 0 800 488\nframes 1\n";
  for (int x = 740; x >= 500; x -= 60) moves += "move 0 " + std::to_string(x) + " 488\nframes 1\n";
  test::write_file(script,
                   "set settings.lang \"en\"\nset settings.pixt_intro 0\n"
                   "set game_state.current_mod \"en\"\nuntil-screen menu\nframes 30\n" +
                       moves +
                       "up 0\nframes 60\nexpect entities.menu_mini_mask.0.offset 1000\n"
                       "expect game_state.scene_n 4\ntap 512 210\nuntil-screen coloring 300\n"
                       "dump " +
                       dump.string() + "\n");
  const auto r = test::run_pixters({"--headless", "--data-dir", (d.path() / "data").string(),
                                    "--seed", "3", "--script", script.string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto state = json::parse(test::read_file(dump));
  EXPECT_EQ(state["screen"], "coloring");
  EXPECT_EQ(state["game_state"]["scene"], alive_col_list()[4]);
  EXPECT_EQ(state["settings"]["last_scene"], 4);
}

using test::recorded_voices;
using test::recorded_effects;

// The hint: over the preview when the selected entry was never started, else the strip turns
// the shorter way round to an entry that was, and the hand follows when it rests; a press on
// the strip stops it. The greeting and the end of the introduction speak once.
TEST(menu, the_hint_points_at_an_unstarted_entry_and_a_press_stops_it) {
  test::temp_dir d;
  recorded_voices voices;
  recorded_effects effects;
  auto setup = menu_setup(d, {{"pixt_intro", 1}});
  setup.prepare = [&](test::game_harness& h) {
    h.c().set_voices(voices);
    h.c().set_effects(effects);
  };
  // pixt_intro 1 opens the pixters screen first; the menu follows when the test goes there.
  test::game_harness run(setup);
  ASSERT_TRUE(run.ok());
  ASSERT_GE(run.run_until_screen("pixters", 600), 0);
  voices.lines.clear();
  run.w().goto_screen(rm_menu);
  run.frames(31);
  EXPECT_EQ(run.c().settings().number("pixt_intro", -1), 0);
  EXPECT_EQ(std::count(voices.lines.begin(), voices.lines.end(), "coloring_cvetiki_intro_4 2"), 1);

  auto* c = run.first<menu_control>();
  ASSERT_NE(c, nullptr);
  // Entry 0 was never started and its scene's pixter still hides a colour: the badge line.
  voices.lines.clear();
  ASSERT_GE(run.run_until([&] { return run.count<help_hand>() > 0; }, 600), 0);
  EXPECT_EQ(voices.lines, std::vector<std::string>{"coloring_blocked_color_2 0"});
  EXPECT_EQ(c->timer[menu_control::tm_hint], 9 * 60);

  // Only entry 38 to hint at, from entry 0: the strip goes left three entries.
  auto* m = run.first<menu_mini_mask>();
  c->help_list = {38};
  voices.lines.clear();
  c->arm(menu_control::tm_hint, 1);
  run.frames(2);
  EXPECT_EQ(c->show_hand, 1);
  EXPECT_LT(m->scroll_spd, 0);
  ASSERT_GE(run.run_until([&] { return c->show_hand == 0; }, 200), 0);
  EXPECT_EQ(m->offset, 38 * 250);
  EXPECT_EQ(run.c().gs.scene, "fox");
  EXPECT_EQ(voices.lines, std::vector<std::string>{"coloring_blocked_color_2 0"});

  // A press on the strip cancels the wait; its release arms it at 12 seconds.
  run.press_down(300, 520);
  run.frames(1);
  EXPECT_EQ(c->timer[menu_control::tm_hint], -1);
  run.release();
  run.frames(1);
  EXPECT_EQ(c->timer[menu_control::tm_hint], 12 * 60 - 1);
}

// A story's thumbnail counts its coloured pages with the brush row: with 2 of 5 coloured,
// brushes 0 and 1 show coloured on the backing and 2 to 4 plain; with none there is no
// backing.
TEST(menu, a_story_thumbnail_counts_its_pages_with_brushes_and_shows_its_saved_colours) {
  const std::string story = alive_col_list()[3];
  ASSERT_EQ(scenarios_get_count(story), 5);
  std::vector<gfx::rgba_image> images;  // 0, 1 and 2 pages coloured
  for (const int coloured : {0, 1, 2}) {
    test::temp_dir d;
    test::game_harness run(menu_setup(d, {{"scenarios", {{story, coloured}}}}));
    ASSERT_TRUE(reach_menu_here(run));
    menu_mini* t = nullptr;
    thumb_of(run, story, &t);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->story);
    images.push_back(run.gfx().sprite_image(t->sprite_index, 0));
    ASSERT_EQ(images.back().width, 641);
    ASSERT_EQ(images.back().height, 360);
  }
  // Whether two images agree over the 64 x 96 box of brush i.
  const auto same_brush = [&](int a, int b, int i) {
    const int cx = static_cast<int>(85 + i * 117.5);
    for (int y = 296 - 48; y < 296 + 48 && y < 360; ++y)
      for (int x = cx - 32; x < cx + 32; ++x)
        for (int k = 0; k < 3; ++k)
          if (images[a].at(x, y)[k] != images[b].at(x, y)[k]) return false;
    return true;
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(same_brush(1, 2, i), i != 1) << "the second page's brush alone changes";
    EXPECT_FALSE(same_brush(0, 1, i)) << "no backing without a coloured page";
  }

  // Its saved region colours tint the preview skeleton; without the map it stays untinted.
  test::temp_dir d;
  fs::create_directories(d.path() / "saves");
  std::string error;
  ASSERT_TRUE(test::game_store().save(d.path() / "saves" / (story + ".map"),
                                      json{{"20", 255}, {"22", 255}, {"23", 255}}, error))
      << error;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_here(run));
  menu_mini* t = nullptr;
  thumb_of(run, story, &t);
  ASSERT_NE(t, nullptr);
  const auto tinted = run.gfx().sprite_image(t->sprite_index, 0);
  int changed = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 641; ++x) changed += tinted.at(x, y)[1] != images[0].at(x, y)[1] ? 1 : 0;
  EXPECT_GT(changed, 1000) << "regions 20, 22 and 23 turn red";
}

// A tap on the centred thumbnail opens the entry as the preview does; a dialog opening during
// a drag ends the drag as a fling.
TEST(menu, the_centred_thumbnail_opens_its_entry_and_a_dialog_ends_a_drag) {
  {
    test::temp_dir d;
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_here(run));
    quiet_hint(run);
    run.tap(530, 470);
    EXPECT_GT(run.first<menu_preview>()->br_pres_count, 0);
    ASSERT_GE(run.run_until_screen("coloring", 300), 0);
    EXPECT_EQ(run.c().gs.scene, alive_col_list()[0]);
  }
  {
    test::temp_dir d;
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_here(run));
    quiet_hint(run);
    auto* m = run.first<menu_mini_mask>();
    push_touch(run, input_event::kind::touch_down, 800, 488);
    run.frames(1);
    push_touch(run, input_event::kind::touch_move, 740, 488);
    run.frames(1);
    ASSERT_EQ(m->md, 1);
    open_dialog(run.c(), "exit", 512, 287);
    run.frames(1);
    EXPECT_EQ(m->md, 0);
    EXPECT_NE(m->scroll_spd, 0);
    ASSERT_GE(run.run_until([&] { return m->scroll_spd == 0; }, 200), 0);
    EXPECT_EQ(m->offset % 250, 0);
  }
}

}  // namespace
}  // namespace px
