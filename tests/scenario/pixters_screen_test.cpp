// The pixters screen: the first-run introduction from a fresh save to the menu.
#include "game/pixters/pixters_control.hpp"
#include "game/pixters/pixters_background.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/coloring/help_hand.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/mtPool.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game_harness.hpp"
#include "pixters_intro.hpp"
#include "runtime/services/pack_service.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"
#include "test_support.hpp"

namespace px {
namespace {

class pixters_intro_run : public ::testing::Test {
 protected:
  void SetUp() override {
    test::game_setup s;
    s.data_dir = d.path();
    s.device_lang = "en";
    s.seed = 3;
    s.analytics_log = d.path() / "analytics.jsonl";
    s.window = window;
    s.conf_set = {"age_gate=always"};  // the age gate as on a phone (the desktop never asks)
    run = std::make_unique<test::game_harness>(s);
    ASSERT_TRUE(run->ok()) << run->error();
    ASSERT_GE(run->run_until_screen("pixters", 1200), 0);
    ASSERT_GE(run->run_until([&] { return control() != nullptr; }, 300), 0);
  }
  pixters_control* control() { return run->first<pixters_control>(); }
  paint_scene& scene() { return *run->first<paint_scene>(); }
  bool frozen() { return run->first<mtPool>()->mt_freeze != 0; }
  void reach_finding() { ASSERT_TRUE(test::reach_intro_finding(*run)); }
  void find_four() { test::find_intro_four(*run); }
  paint_color& button(int ind) { return test::colour_button(*run, ind); }
  std::optional<std::pair<double, double>> box_centre() { return test::hidden_pixter_centre(*run); }
  int events(const std::string& name, const nlohmann::json& params) {
    int n = 0;
    for (auto& j : run->analytics()) n += j["name"] == name && j["params"] == params;
    return n;
  }
  std::string colours() {
    std::string open;
    auto& st = run->c().settings();
    for (std::size_t i = 0; i < st.colour_count(); ++i)
      if (st.colour_open(i)) open += std::to_string(i) + " ";
    return open;
  }

  test::window_size window = test::tiny_window;
  test::temp_dir d;
  std::unique_ptr<test::game_harness> run;
};

// The zoom-out, looked at in pixels.
class pixters_intro_pixels : public pixters_intro_run {
 protected:
  void SetUp() override {
    window = test::full_window;
    pixters_intro_run::SetUp();
  }
};

TEST_F(pixters_intro_run, opens_frozen_washes_and_zooms_out_to_the_finding) {
  EXPECT_TRUE(frozen());
  EXPECT_EQ(colours(), "");
  const int counted = scene().regions().scene_hit_cnt;
  EXPECT_GT(counted, 0);  // the introduction map shows before the wash
  reach_finding();
  EXPECT_EQ(scene().regions().scene_hit_cnt, 0);
  EXPECT_EQ(scene().regions().scene_col_cnt, 18);
  EXPECT_DOUBLE_EQ(scene().x, 380);
  EXPECT_DOUBLE_EQ(scene().image_xscale, 0.7);
}

TEST_F(pixters_intro_pixels, the_layout_shrinks_in_with_the_picture) {
  // The panel waits hidden behind the full-screen picture; a snapshot of it stands in.
  ASSERT_GE(run->run_until([&] { return control()->snapshot >= 0; }, 10), 0);
  EXPECT_FALSE(run->first<paint_frame>()->visible);
  EXPECT_FALSE(run->first<paint_color>()->visible);
  EXPECT_TRUE(scene().visible);
  // "action_2" lasts while the narrator speaks; the shrink that follows it is what is looked at.
  ASSERT_GE(run->run_until([&] { return control()->anim == "action_2"; }, 60 * 10), 0);
  scene().image_index = scene().animation_frames() - 2;
  ASSERT_GE(run->run_until([&] { return control()->fit_counter >= 0.45; }, 60 * 15), 0);
  ASSERT_LT(control()->fit_counter, 0.7);
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(run->first<paint_frame>()->visible);
  // Mid-shrink, right of the picture's window: the frame's blue edge and the sky beyond it,
  // where the bare screen would be white.
  auto white = [](std::array<int, 3> p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; };
  EXPECT_FALSE(white(run->pixel(1020, 300)));
  bool blue_edge = false;
  for (int x = 960; x < 1024; ++x) {
    const auto p = run->pixel(x, 300);
    blue_edge = blue_edge || p[2] > p[0] + 60;
  }
  EXPECT_TRUE(blue_edge);
  ASSERT_GE(run->run_until([&] { return control()->fit_counter == 0; }, 30), 0);
  EXPECT_LT(control()->snapshot, 0);
  EXPECT_TRUE(run->first<paint_frame>()->visible);
  EXPECT_TRUE(run->first<paint_color>()->visible);
  EXPECT_EQ(run->count<pixters_background>(), 0u);
  EXPECT_FALSE(frozen());
}

TEST_F(pixters_intro_run, the_hidden_pixter_is_no_find_before_the_search) {
  reach_finding();
  // Even where the scene file would report the box early, a tap on it finds nothing.
  auto tap_hidden = [&] {
    ASSERT_TRUE(scene().skeleton().instance().pose().set_attachment("bbox", "bbox"));
    const auto at = box_centre();
    ASSERT_TRUE(at.has_value());
    run->tap(at->first, at->second);
  };
  tap_hidden();
  EXPECT_EQ(colours(), "");
  find_four();
  run->frames(20);
  tap_hidden();
  run->frames(60 * 4);
  EXPECT_EQ(colours(), "4 7 10 12 ");
  EXPECT_EQ(control()->play_calls, 0);
  EXPECT_EQ(run->count<swap_room>(), 0u);
  EXPECT_EQ(run->screen(), "pixters");
}

TEST_F(pixters_intro_run, taps_between_rectangles_do_nothing_and_pixter_7_keeps_three_slots) {
  reach_finding();
  run->tap(100, 100);
  run->tap(385, 340);  // between the second and the third rectangle
  EXPECT_EQ(control()->cv_count, 0);
  EXPECT_EQ(colours(), "");
  run->tap(275, 420);
  EXPECT_EQ(control()->cv_count, 1);
  EXPECT_EQ(colours(), "4 ");
  auto& pose = scene().skeleton().instance().pose();
  auto shows = [&](const char* slot) {
    return pose.current_attachment(pose.data().find_slot(slot)) != nullptr;
  };
  for (const char* kept : {"np_7_20", "np_7_22", "np_7_23"}) EXPECT_TRUE(shows(kept)) << kept;
  EXPECT_FALSE(shows("cvetik_7_col"));
  EXPECT_FALSE(shows("np_7_line"));
  EXPECT_TRUE(shows("cvetik_8_col"));
}

TEST_F(pixters_intro_run, after_the_fourth_the_picture_stops_and_the_hand_points_2_s_later) {
  reach_finding();
  find_four();
  EXPECT_EQ(colours(), "4 7 10 12 ");
  EXPECT_FALSE(scene().running());
  run->frames(115);
  EXPECT_FALSE(scene().hint_shown());
  run->frames(10);
  EXPECT_TRUE(scene().hint_shown());
  EXPECT_EQ(scene().hint_region(), 0);  // the lowest uncoloured of the 18
  auto* h = run->first<help_hand>();
  ASSERT_NE(h, nullptr);
  if (run->c().gs.draw_col == button(12).col) {
    EXPECT_EQ(h->mode, 0);
    EXPECT_DOUBLE_EQ(h->x, 371);
  }
  // Another colour selected: the hand starts on blue's button and glides to the region.
  run->tap(button(4).x, button(4).y);
  ASSERT_EQ(run->c().gs.draw_col, button(4).col);
  scene().arm(paint_scene::tm_hint, 1);
  run->frames(2);
  h = run->first<help_hand>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->mode, 1);
  EXPECT_NEAR(h->x, button(12).x, 30);
}

TEST_F(pixters_intro_run, scripted_from_a_fresh_save_to_the_menu) {
  reach_finding();
  find_four();
  run->frames(20);
  test::colour_intro_beach(*run);
  ASSERT_TRUE(scene().regions().complete());
  ASSERT_GE(run->run_until([&] { return control()->search_started; }, 60 * 15), 0);
  run->frames(90);
  const auto c = box_centre();
  ASSERT_TRUE(c.has_value());
  run->c().gs.sound = 0;
  run->tap(c->first, c->second);
  // Sound off: "color_open" ends at once, so the 2 s timer makes the second call.
  const int frames = run->run_until([&] { return run->count<swap_room>() > 0; }, 60 * 10);
  std::cerr << "hand-over after " << frames << " frames\n";
  EXPECT_GE(frames, 110);
  EXPECT_LE(frames, 125);
  ASSERT_GE(run->run_until_screen("menu", 60 * 10), 0);
  EXPECT_EQ(colours(), "4 7 10 12 15 ");
  // Each find is reported, in the first run with its copy under "first".
  const nlohmann::json tap = {{"pixters", {{"pixter_intro", "pixter_tap"}}}};
  EXPECT_EQ(events("other", tap), 4);
  EXPECT_EQ(events("first", {{"other", tap}}), 4);
  EXPECT_EQ(events("other", {{"pixters", {{"open_brown", "intro"}}}}), 1);
  EXPECT_EQ(events("other", {{"colored", "intro_18"}}), 18);
}

// Every line of the introduction is heard: "action_2" lasts until "coloring_cvetiki_intro_2"
// has ended, so "coloring_cvetiki_intro_3" at its end is not refused. English and the language
// whose line is longest, its pack installed in the save area as the pack service leaves it.
TEST(pixters_intro_lines, all_three_are_heard_in_english_and_in_chinese) {
  for (const std::string lang : {"en", "zh"}) {
    SCOPED_TRACE(lang);
    test::temp_dir d;
    if (lang != "en") {
      const auto pack = std::filesystem::path(PIXTERS_BUILD_DIR) / "assets" / "packs" / (lang + ".tar.gz");
      // The archive holds the folder "<code>/".
      const auto dir = d.path() / "packs";
      std::filesystem::create_directories(dir);
      const std::string untar = "tar -xzf '" + pack.string() + "' -C '" + dir.string() + "'";
      ASSERT_EQ(std::system(untar.c_str()), 0) << untar;
      ASSERT_TRUE(std::filesystem::exists(dir / lang / "coloring_cvetiki_intro_2.ogg"));
      test::write_file(dir / lang / pack_complete_marker, "{}");
    }
    test::game_setup s;
    s.data_dir = d.path();
    s.device_lang = lang;
    s.network = "off";
    s.seed = 3;
    test::game_harness run(s);
    ASSERT_TRUE(run.ok()) << run.error();
    ASSERT_GE(run.run_until_screen("pixters", 1200), 0);
    ASSERT_TRUE(test::reach_intro_finding(run));
    run.frames(30);
    for (const char* line : {"coloring_cvetiki_intro_1", "coloring_cvetiki_intro_2",
                             "coloring_cvetiki_intro_3"})
      EXPECT_EQ(run.logged_starting(std::string("voice ") + line + " priority 0 extension none path " +
                                    lang + "/"),
                1)
          << line;
  }
}

// The introduction is done once it hands over to the menu: a window closed (the game killed)
// at the age gate the menu detours to must not bring the introduction back, nor close the
// colours it opened.
TEST_F(pixters_intro_run, a_kill_at_the_age_gate_keeps_the_introduction_done) {
  ASSERT_TRUE(test::play_intro_to_search(*run));
  run->frames(90);
  const auto c = box_centre();
  ASSERT_TRUE(c.has_value());
  run->tap(c->first, c->second);
  ASSERT_GE(run->run_until_screen("age_input", 60 * 15), 0);
  run->frames(10);
  // What a kill leaves: the save area as it is on disk at this moment.
  test::temp_dir after;
  std::filesystem::copy(d.path(), after.path(), std::filesystem::copy_options::recursive |
                                                   std::filesystem::copy_options::overwrite_existing);
  run.reset();

  test::game_setup s;
  s.data_dir = after.path();
  s.device_lang = "en";
  s.seed = 3;
  s.window = window;
  s.conf_set = {"age_gate=always"};
  test::game_harness next(s);
  ASSERT_TRUE(next.ok()) << next.error();
  bool intro_again = false;
  const int frames = next.run_until(
      [&] {
        intro_again = intro_again || next.screen() == "pixters";
        return next.screen() == "menu" || next.screen() == "age_input";
      },
      60 * 20);
  ASSERT_GE(frames, 0) << "the next launch reached " << next.screen();
  EXPECT_FALSE(intro_again) << "the introduction played again";
  EXPECT_EQ(next.state_at("settings.pixt_intro"), 0);
  std::string open;
  auto& st = next.c().settings();
  for (std::size_t i = 0; i < st.colour_count(); ++i)
    if (st.colour_open(i)) open += std::to_string(i) + " ";
  EXPECT_EQ(open, "4 7 10 12 15 ");
}

// A voice player whose lines never end: "beach_end" never runs the halfway command.
struct silent_voices final : voice_player {
  void play(const std::string& line, int, callback) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

TEST(pixters_intro_mend, the_search_starts_once_complete_even_if_beach_end_never_ends) {
  test::temp_dir d;
  silent_voices voices;
  test::game_setup s;
  s.data_dir = d.path();
  s.device_lang = "en";
  s.prepare = [&](test::game_harness& h) { h.c().set_voices(voices); };
  test::game_harness run(s);
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_GE(run.run_until_screen("pixters", 1200), 0);
  ASSERT_GE(run.run_until(
                [&] {
                  auto* pc = run.first<pixters_control>();
                  return pc && pc->anim == "idle" && run.first<mtPool>()->mt_freeze == 0;
                },
                3600),
            0);
  for (auto [x, y] : {std::pair{275.0, 420.0}, {345.0, 385.0}, {420.0, 360.0}, {530.0, 385.0}})
    run.tap(x, y);
  auto& scene = *run.first<paint_scene>();
  for (int n : {0, 2, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 18, 20, 22, 23, 37, 59}) {
    scene.apply_colour(n, 0, 0);
    run.frames(2);
  }
  ASSERT_TRUE(scene.regions().complete());
  EXPECT_NE(std::find(voices.lines.begin(), voices.lines.end(), "beach_end"), voices.lines.end());
  EXPECT_EQ(scene.step(), 0);
  EXPECT_GE(run.run_until([&] { return run.first<pixters_control>()->search_started; }, 60 * 12),
            0);
}

TEST(pixters_gallery, shows_as_many_pixters_as_open_colours_in_its_order) {
  test::temp_dir d;
  nlohmann::json colors = nlohmann::json::array();
  for (int i = 0; i < 36; ++i) colors.push_back(i == 3 || i == 9 || i == 20 ? "0" : "1");
  test::game_harness run(test::menu_setup(d.path(), {{"colors", colors}}));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(test::reach_menu(run));
  room_goto_ext(run.c(), rm_pixters, 1, 1);
  ASSERT_GE(run.run_until([&] { return run.first<pixters_control>() != nullptr; }, 300), 0);
  auto& s = *run.first<paint_scene>();
  EXPECT_EQ(s.regions().scene_col_cnt, 22);
  EXPECT_DOUBLE_EQ(s.image_xscale, 0.7);
  auto& pose = s.skeleton().instance().pose();
  auto shows = [&](const std::string& slot) {
    return pose.current_attachment(pose.data().find_slot(slot)) != nullptr;
  };
  for (int p : {0, 4, 1}) EXPECT_TRUE(shows("cvetik_" + std::to_string(p) + "_col")) << p;
  for (int p : {5, 7, 6, 2, 3, 8, 9}) {
    EXPECT_FALSE(shows("cvetik_" + std::to_string(p) + "_col")) << p;
    EXPECT_FALSE(shows("np_" + std::to_string(p) + "_line")) << p;
  }
  EXPECT_FALSE(run.c().settings().flag("pixt_intro"));
}

}  // namespace
}  // namespace px
