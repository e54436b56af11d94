// The pixter hidden in a colouring picture: which colour it holds, its voice cues while the
// picture plays, finding it with a tap, and its flight to the colour's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/coloring/region_discovery.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "game/pixters/paint_pixter.hpp"
#include "game/pixters/smooth_path.hpp"
#include "game_harness.hpp"
#include "recorders.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;
using test::recorded_voices;
using test::recorded_effects;

// Drives the game through a harness with a prepared settings file, a fixed seed and recorders for
// voices and effects, and checks how a picture picks, holds and gives away a colour. The numbers
// are indexes into the 36-entry "colors" list, where "1" is a free entry, "0" an open one and a
// picture's name an entry held for that picture. The colour is picked on entering the scene, held
// from cmd_play on, and opened by the tap that finds the pixter, which sends a paint_pixter to the
// matching paint_color button. Other tests fly a paint_pixter directly, run a script from the
// command line and measure smooth_path alone.
constexpr int white = 20, pink = 2, light_blue = 14, black = 18;


// A scene on the colouring screen with "colors" as given (36
// entries, "1" where not listed).
class hidden_pixter : public ::testing::Test {
 protected:
  // Writes the settings first, because the harness reads them from the data directory, then starts
  // a game, waits for the menu and enters the scene. The ASSERTs leave only this function, so
  // after a failed open the calling test still goes on. Each call replaces the settings file, so
  // nothing the previous visit saved there carries over unless it is passed in again.
  void open(const std::string& scene, const std::vector<std::pair<int, std::string>>& colors_set,
            json pixters = json::object()) {
    json colors = json::array();
    for (int i = 0; i < 36; ++i) colors.push_back("1");
    for (const auto& [i, v] : colors_set) colors[static_cast<std::size_t>(i)] = v;
    json settings{{"lang", "en"}, {"pixt_intro", 0}, {"colors", colors}};
    if (!pixters.empty()) settings["pixters"] = pixters;
    std::string error;
    ASSERT_TRUE(test::game_store().save(d.path() / "setting.json", settings, error)) << error;
    test::game_setup s;
    s.data_dir = d.path();
    s.seed = 5;
    s.analytics_log = d.path() / "events.jsonl";
    std::filesystem::remove(s.analytics_log);  // each visit counts its own events
    s.prepare = [this](test::game_harness& h) {
      h.c().set_voices(voices);
      h.c().set_effects(effects);
    };
    run = std::make_unique<test::game_harness>(s);
    ASSERT_TRUE(run->ok()) << run->error();
    ASSERT_GE(run->run_until_screen("menu", 600), 0);
    ASSERT_TRUE(run->open_scene(scene, error)) << error;
    // The screen's name alone isn't enough: the room swap must be gone too, so that the test's
    // frame counts start on a settled scene.
    ASSERT_GE(run->run_until(
                  [&] { return run->screen() == "coloring" && run->count<swap_room>() == 0; }, 300),
              0);
    s_ = run->first<paint_scene>();
    ASSERT_NE(s_, nullptr);
  }

  std::string colour_entry(int i) { return run->c().settings().colour_entry(std::size_t(i)); }
  // Looks a button up by its colour index. It throws when there is none, since an ASSERT can't be
  // used in a function that returns a value.
  paint_color& button(int ind) {
    for (auto* b : run->w().all<paint_color>())
      if (b->ind == ind) return *b;
    throw std::runtime_error("no button " + std::to_string(ind));
  }
  // The middle of the pixter's collision box where the picture shows it now.
  std::optional<std::pair<double, double>> pixter_centre() {
    // Empty when the scene has no skeleton or the pose has no collision box at the moment, which
    // the tests use as the sign that there is no tap zone. The box is placed with the scene's own
    // position and scale, so the result can be passed straight to a tap.
    const auto& view = s_->skeleton();
    if (view.empty()) return std::nullopt;
    const skel::placement at{float(s_->x), float(s_->y), float(s_->image_xscale),
                             float(s_->image_yscale), 0};
    const auto box = view.instance().pose().collision_box(at);
    if (!box) return std::nullopt;
    return std::pair{(box->x0 + box->x1) / 2.0, (box->y0 + box->y1) / 2.0};
  }
  // Matches against the compact JSON text of the parameters, so a search text with quotes and
  // braces must have no spaces between its tokens.
  int events_with(const std::string& text) {
    int n = 0;
    for (auto& j : run->analytics())
      if (j["name"] == "other" && j["params"].dump().find(text) != std::string::npos) ++n;
    return n;
  }

  test::temp_dir d;
  recorded_voices voices;
  recorded_effects effects;
  // Declared after the recorders and the temporary directory, so it is destroyed before them,
  // while the game may still be using them.
  std::unique_ptr<test::game_harness> run;
  // Points into the game owned by run: it dangles after run.reset() until the next open().
  paint_scene* s_ = nullptr;
};

TEST_F(hidden_pixter, the_colour_order_a_held_colour_and_no_free_colour) {
  struct colour_case {
    const char* what;
    std::vector<std::pair<int, std::string>> colors;
    int expect;  // -2: any entry that was free
  };
  // The rows pin the order white, pink, light_blue, black. In the third row white is "0" and pink
  // belongs to "balloon", so neither is "1" and light_blue is next. The last two rows show that an
  // entry already holding "fox" beats that order wherever it stands in the list.
  const std::vector<colour_case> cases{
      {"white first", {}, white},
      {"white held elsewhere", {{white, "balloon"}}, pink},
      {"white open, pink held", {{white, "0"}, {pink, "balloon"}}, light_blue},
      {"only black of the four", {{white, "0"}, {pink, "0"}, {light_blue, "cat"}}, black},
      {"none of the four", {{white, "0"}, {pink, "0"}, {light_blue, "0"}, {black, "cat"}}, -2},
      {"its own held colour wins", {{7, "fox"}}, 7},
      {"held late in the list", {{30, "fox"}, {white, "balloon"}}, 30},
  };
  for (const auto& cc : cases) {
    SCOPED_TRACE(cc.what);
    open("fox", cc.colors);
    const int n = s_->pixter_colour();
    if (cc.expect == -2) {
      // With none of the four free the pick may be any other entry, so only its properties are
      // checked: it was "1" and isn't one of the four.
      ASSERT_GE(n, 0);
      EXPECT_EQ(colour_entry(n), "1");
      EXPECT_TRUE(n != white && n != pink && n != light_blue && n != black);
    } else {
      EXPECT_EQ(n, cc.expect);
    }
    EXPECT_EQ(s_->skeleton().instance().pose().skin_name(), "cvetik");
    const auto tint = s_->skeleton().instance().pose().slot_colour("cvetik_col");
    ASSERT_TRUE(tint);
    // The pixter wears the colour it hides: its slot's tint must equal the palette entry at the
    // picked index.
    EXPECT_EQ(skel::colour_integer(*tint), run->c().gs.draw_colors[std::size_t(n)]);
    run->frames(2);
    EXPECT_EQ(voices.count("coloring_pixter_hide 0"), 1);
    // The recorder belongs to the fixture and outlives the game, so without clearing it the next
    // row would count this row's voice line as well.
    voices.lines.clear();
    run.reset();
  }
}

TEST_F(hidden_pixter, no_free_colour_means_no_pixter_and_the_next_button_shows) {
  std::vector<std::pair<int, std::string>> colors;
  // Odd entries are open and even ones are held by another picture, so no entry is "1" and none
  // names "fox".
  for (int i = 0; i < 36; ++i) colors.emplace_back(i, i % 2 ? "0" : "balloon");
  open("fox", colors);
  EXPECT_EQ(s_->pixter_colour(), -1);
  EXPECT_NE(s_->skeleton().instance().pose().skin_name(), "cvetik");
  run->frames(2);
  EXPECT_EQ(voices.count("coloring_info 0"), 1);
  EXPECT_EQ(run->c().settings().pixter("fox"), 1) << "still unfound";
  s_->command(paint_scene::cmd_play);
  // A few frames beyond the countdown; with no pixter to wait for, the button has to be showing by
  // then.
  run->frames(paint_btn_next::countdown_frames + 5);
  EXPECT_EQ(run->first<paint_btn_next>()->show, 1);
  EXPECT_EQ(voices.count("coloring_pixter_appear 1"), 0);
  for (int i = 0; i < 36; i += 2) EXPECT_EQ(colour_entry(i), "balloon");
}

TEST_F(hidden_pixter, playback_holds_the_colour_and_the_balloon_cues_come_at_60_then_360) {
  open("balloon", {});
  ASSERT_EQ(s_->pixter_colour(), white);
  EXPECT_EQ(colour_entry(white), "1") << "not held before playback";
  s_->command(paint_scene::cmd_play);
  EXPECT_EQ(colour_entry(white), "balloon");
  // 59 frames must stay silent and the 60th speaks, so a cue that is one frame early or late
  // fails. The second cue is pinned the same way: 60 + 299 = 359 frames without it, then one more.
  run->frames(59);
  EXPECT_EQ(voices.count("coloring_pixter_appear 1"), 0);
  run->frames(1);
  EXPECT_EQ(voices.count("coloring_pixter_appear 1"), 1) << "60 frames after play";
  // The second start cue 300 frames later, still within the start animation.
  run->frames(299);
  EXPECT_EQ(voices.count("pixter_tap 1"), 0);
  run->frames(1);
  EXPECT_EQ(voices.count("pixter_tap 1"), 1) << "360 frames after play";
  EXPECT_EQ(s_->skeleton().instance().state().animation_name(), "start");
  // Every later cue says "pixter_tap"; the appearance is announced once.
  run->frames(1500);
  EXPECT_EQ(voices.count("coloring_pixter_appear 1"), 1);
  EXPECT_GE(voices.count("pixter_tap 1"), 2);

  // The next visit finds the same colour even with white free again.
  run.reset();
  voices.lines.clear();
  // Both entries could be picked here: white is free and would come first in the order, but entry
  // 7 already names this picture.
  open("balloon", {{white, "1"}, {7, "balloon"}});
  EXPECT_EQ(s_->pixter_colour(), 7);
}

// Before playback the picture is only the picture: no pixter drawn, no tap zone, and a tap
// where the pixter will stand colours the region there. Playback brings it; stop takes it away.
TEST_F(hidden_pixter, the_pixter_shows_only_while_the_picture_plays) {
  open("balloon", {});
  ASSERT_EQ(s_->pixter_colour(), white);
  EXPECT_FALSE(pixter_centre()) << "a tap zone before playback";
  // A slot counts as shown when the pose has an attachment in it, whatever its tint.
  auto shows = [&](const std::string& slot) {
    const auto& pose = s_->skeleton().instance().pose();
    return pose.current_attachment(pose.data().find_slot(slot)) != nullptr;
  };
  for (const auto& slot : s_->slot_names()) {
    const bool pixter = slot.find("cvetik") != std::string::npos || slot == "bbox";
    EXPECT_FALSE(pixter && shows(slot)) << slot;
  }
  s_->command(paint_scene::cmd_play);
  run->frames(3);
  // The spot is taken during playback because the box is gone once the picture stops; the tap
  // after cmd_stop needs these remembered coordinates.
  const auto at = pixter_centre();
  ASSERT_TRUE(at) << "playback shows the pixter";
  EXPECT_TRUE(shows("cvetik_col"));
  s_->command(paint_scene::cmd_stop);
  run->frames(1);
  EXPECT_FALSE(pixter_centre()) << "stopped: the still picture again";
  run->set_state("draw_col", run->c().gs.draw_colors[4]);
  s_->tap(at->first, at->second);
  EXPECT_EQ(run->c().settings().pixter("balloon"), 1) << "an ordinary tap found the pixter";
  EXPECT_EQ(colour_entry(white), "balloon");
}

// One find: the colour expected to be hidden and the page of the paint frame its button is on,
// where page 1 means the frame ends shifted by page_1_offset.
struct find_case {
  const char* what;
  int colour;
  int page;
};

TEST_F(hidden_pixter, finding_it_opens_the_colour_with_its_flight_and_quiets_the_scene) {
  for (const find_case fc :
       {find_case{"white on page 1", white, 1}, find_case{"pink on page 0", pink, 0}}) {
    SCOPED_TRACE(fc.what);
    // Pink is picked only when white isn't free, so that case opens white beforehand.
    open("fox", fc.colour == pink ? std::vector<std::pair<int, std::string>>{{white, "0"}}
                                  : std::vector<std::pair<int, std::string>>{});
    ASSERT_EQ(s_->pixter_colour(), fc.colour);
    const std::uint32_t col = run->c().gs.draw_colors[std::size_t(fc.colour)];
    s_->command(paint_scene::cmd_play);
    // Long enough for the next button to wait for the find.
    ASSERT_GE(run->run_until([&] { return voices.count("coloring_pixter_appear 1") == 1; }, 600),
              0);
    // A full countdown passes after the cue, so the next button would be due by now; it must stay
    // hidden with its counter held at countdown_frames.
    run->frames(paint_btn_next::countdown_frames);
    auto* next = run->first<paint_btn_next>();
    EXPECT_EQ(next->show, 0) << "waits for the pixter";
    EXPECT_EQ(next->go_c, paint_btn_next::countdown_frames);

    const auto at = pixter_centre();
    ASSERT_TRUE(at);
    // Taken before the press, to show that the tap was used up by the find and coloured no region
    // beneath the pixter.
    const int regions_before = s_->regions().scene_hit_cnt;
    const auto colours_before = s_->regions().colors;
    run->press_down(at->first, at->second);
    run->frames(1);
    EXPECT_EQ(colour_entry(fc.colour), "0");
    EXPECT_EQ(run->c().settings().pixter("fox"), 0);
    EXPECT_FALSE(s_->pixter_in_play());
    EXPECT_EQ(s_->regions().colors, colours_before) << "the find colours nothing";
    EXPECT_EQ(s_->regions().scene_hit_cnt, regions_before);
    EXPECT_EQ(s_->skeleton().instance().pose().skin_name(), "default");
    EXPECT_EQ(voices.count("color_open 3"), 1);
    EXPECT_EQ(std::count(effects.names.begin(), effects.names.end(), cue::paint_pick), 1);
    EXPECT_EQ(events_with("\"pixters\":{\"open_" + get_color_name(col) + "\":\"fox\"}"), 1);
    // The value is 6 * 60 plus the one frame run since the press; the remaining wait is measured
    // further down as four seconds.
    EXPECT_EQ(next->go_c, 6 * 60 + 1);
    auto* frame = run->first<paint_frame>();
    // This is where the frame is heading. Its actual offset is compared after the flight, when the
    // move must be complete.
    EXPECT_EQ(frame->xx_move_finish, fc.page == 1 ? paint_frame::page_1_offset : 0.0);
    // The regions keep their identification tints for the hit test.
    for (const auto& r : discover_regions(s_->slot_names()).slots) {
      const auto tint = s_->skeleton().instance().pose().slot_colour(r.slot);
      ASSERT_TRUE(tint);
      EXPECT_EQ(skel::colour_integer(*tint), identification_colour(r.region)) << r.slot;
    }

    auto* p = run->first<paint_pixter>();
    ASSERT_NE(p, nullptr) << "one frame in, still flying";
    EXPECT_EQ(p->col, col);
    EXPECT_EQ(p->cv_type, pixter_get_type("fox"));
    auto& b = button(fc.colour);
    // The flight aims at the place the button will have once the page has moved, not at its x
    // during the move: the start x plus the offset for white on page 1, the start x alone for pink
    // on page 0.
    EXPECT_EQ(p->targ_x, b.xx_start + (fc.page == 1 ? paint_frame::page_1_offset : 0));
    EXPECT_EQ(p->targ_y, b.y);
    run->release();
    const int flight = run->run_until([&] { return run->count<paint_pixter>() == 0; }, 30);
    ASSERT_GE(flight, 0);
    EXPECT_GT(b.unl_counter, 0) << "opening";
    EXPECT_EQ(b.unlock, 0);
    // The button begins opening when the flight ends and must be unlocked and selected within 11
    // frames.
    run->frames(11);
    EXPECT_EQ(b.unlock, 1);
    EXPECT_EQ(b.selected, 1);
    EXPECT_EQ(run->c().gs.draw_col, col);
    EXPECT_EQ(events_with("coloring_tap_btn"), 1);
    EXPECT_EQ(frame->offset, fc.page == 1 ? paint_frame::page_1_offset : 0.0);

    // The next button shows four seconds after the find; no more cues, no corner hint.
    const int since_find = 1 + flight + 11;
    EXPECT_EQ(next->show, 0);
    const int to_show = run->run_until([&] { return next->show == 1; }, 300);
    EXPECT_NEAR(since_find + to_show, 4 * 60, 2);
    const int taps = voices.count("pixter_tap 1");
    run->frames(1500);
    EXPECT_EQ(voices.count("pixter_tap 1"), taps);
    EXPECT_EQ(voices.count("coloring_pixter_appear 1"), 1);
    run.reset();
    voices.lines.clear();
    effects.names.clear();
  }
}

TEST_F(hidden_pixter, the_flight_keeps_its_speed_turns_shrinks_and_fades_then_opens_the_button) {
  open("fox", {});
  auto& b = button(5);
  // Created directly, without a find, so the colour, the target button and the target position
  // must be set before start(), which already turns the pixter towards its target.
  auto& p = run->w().create<paint_pixter>(60, 540, paint_pixter::depth_flying);
  p.col = b.col;
  p.targ = b.self();
  p.targ_x = b.xx_start;
  p.targ_y = b.y;
  p.start();
  EXPECT_NEAR(p.image_angle, point_direction(60, 540, b.xx_start, b.y) - 90, 1e-9);
  double px = p.x, py = p.y;
  int steps = 0;
  while (run->count<paint_pixter>() > 0 && steps < 20) {
    run->frames(1);
    ++steps;
    // The last step removes the pixter, so the loop leaves before p is read again. The limit of 20
    // steps ends the loop if it never arrives.
    if (run->count<paint_pixter>() == 0) break;
    const double moved = std::hypot(p.x - px, p.y - py);
    // The straight distance between two points of a curve can't exceed the path travelled, so
    // speed is the upper bound, and a bend may shorten it by less than 5 percent.
    EXPECT_LE(moved, paint_pixter::speed + 1e-6);
    EXPECT_GT(moved, paint_pixter::speed * 0.95) << "a curve of fine pieces keeps the speed";
    EXPECT_NEAR(p.image_angle, point_direction(px, py, p.x, p.y) - 90, 1e-9) << "faces its way";
    const double d = std::hypot(p.targ_x - p.x, p.targ_y - p.y);
    // Shrinking starts within 200 of the target: at 100 the scale is (0.5 + 2) / 3, about 0.83,
    // and it nears 2/3 at the target. Fading starts only within 50, where alpha drops from 1 to
    // below 0.25; at 40 it is 0.2.
    EXPECT_NEAR(p.image_xscale, d < 200 ? (d / 200 + 2) / 3 : 1, 1e-9);
    EXPECT_NEAR(p.image_alpha, d < 50 ? d / 200 : 1, 1e-9);
    px = p.x;
    py = p.y;
  }
  EXPECT_GE(steps, 5);
  EXPECT_EQ(run->count<paint_pixter>(), 0) << "gone at the path's end";
  EXPECT_GE(b.unl_counter, paint_color::opening_start) << "its opening has begun";
}

// The script a tester runs by hand: colour "fox", wait for the cue, tap the pixter, and end with
// white open and selected; its screenshot one frame into the flight.
TEST(hidden_pixter_script, colours_fox_finds_its_pixter_and_opens_white) {
  test::temp_dir d;
  const auto shot = d.path() / "pixter_flight.png";
  std::string script =
      test::read_file(std::filesystem::path(PIXTERS_FIXTURES_DIR) / "scripts" / "find_pixter.txt");
  const auto at = script.find("pixter_flight.png");
  ASSERT_NE(at, std::string::npos);
  // Puts the full path in place of the bare file name, so the image lands in the temporary
  // directory, where the last check looks for it.
  script.replace(at, std::string("pixter_flight.png").size(), shot.string());
  test::write_file(d.path() / "find_pixter.txt", script);
  const auto r = test::run_pixters({"--headless", "--audio", "none", "--seed", "5", "--data-dir",
                                    (d.path() / "data").string(), "--script",
                                    (d.path() / "find_pixter.txt").string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(smooth_path, runs_from_the_first_point_round_the_middle_to_the_last) {
  const smooth_path p({{0, 0}, {100, -50}, {200, 0}}, 4);
  // A distance beyond the length gives the last point, so callers may overshoot the end.
  const auto start = p.at(0), end = p.at(p.length() + 10), half = p.at(p.length() / 2);
  EXPECT_DOUBLE_EQ(start.x, 0);
  EXPECT_DOUBLE_EQ(end.x, 200);
  EXPECT_DOUBLE_EQ(end.y, 0);
  EXPECT_NEAR(half.x, 100, 1e-6);
  // The curve runs between the midpoints (50, -25) and (150, -25) with (100, -50) as its control
  // point, so halfway y is 0.25 * -25 + 0.5 * -50 + 0.25 * -25 = -37.5.
  EXPECT_NEAR(half.y, -37.5, 1e-6) << "the curve rounds the middle point between the midpoints";
  // The length lies between the straight line, 200, and the way through the corner, about 223.6.
  EXPECT_GT(p.length(), 200);
  EXPECT_LT(p.length(), 2 * std::hypot(100.0, 50.0));
  // A single point makes a path of length zero that returns that point even for a distance past
  // its end.
  const smooth_path single({{5, 6}}, 4);
  EXPECT_EQ(single.length(), 0);
  EXPECT_DOUBLE_EQ(single.at(3).y, 6);
}

}  // namespace
}  // namespace px
