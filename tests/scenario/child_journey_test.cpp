// One child's road through the whole game from a fresh save, screen by screen (a grown-up answers
// the age gate on the way), through the same input path as a finger: the seams between the
// screens show here first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "game/audio/btnMusic.hpp"
#include "game/audio/btnSound.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/languages.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "game/parental/btn_gallery.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/playtime/play_budget.hpp"
#include "game_harness.hpp"
#include "parents_gate.hpp"
#include "line_art_samples.hpp"
#include "pixters_intro.hpp"
#include "region_points.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

bool settled(test::game_harness& run, const std::string& screen) {
  return run.run_until_screen(screen, 60 * 10) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 60 * 5) >= 0;
}

// Picks an open colour and taps every region of the open picture inside the frame.
void colour_every_region(test::game_harness& run) {
  auto* picture = run.first<paint_scene>();
  ASSERT_NE(picture, nullptr);
  const auto at = test::region_points(run.gfx(), *picture, {27, 154, 732, 552});
  ASSERT_EQ(int(at.size()), picture->regions().scene_col_cnt) << run.state_at("game_state.scene");
  paint_color* open = nullptr;
  for (auto* b : run.w().all<paint_color>())
    if (b->unlock && !open) open = b;
  ASSERT_NE(open, nullptr) << "the introduction opened colours";
  run.tap(open->x, open->y);
  for (auto [n, p] : at) run.tap(p.x, p.y);
  run.frames(70);
  EXPECT_EQ(picture->regions().scene_hit_cnt, picture->regions().scene_col_cnt);
}

TEST(child_journey, from_a_fresh_save_through_every_screen) {
  test::temp_dir d;
  test::game_setup s;
  s.data_dir = d.path();
  s.device_lang = "en";
  s.seed = 5;
  s.analytics_log = d.path() / "events.jsonl";
  s.conf_set = {"age_gate=always"};  // as on a phone: the desktop shows no ads and never asks
  test::game_harness run(s);
  ASSERT_TRUE(run.ok()) << run.error();

  // English is found on the device, so the first screen is the pixters' introduction.
  ASSERT_GE(run.run_until_screen("pixters", 1200), 0);
  ASSERT_TRUE(test::play_intro_to_search(run));
  run.frames(90);
  const auto hidden = test::hidden_pixter_centre(run);
  ASSERT_TRUE(hidden.has_value());
  run.tap(hidden->first, hidden->second);

  // The consent manager asked for an age meanwhile: the menu hands over to the age gate, and a
  // grown-up opens the year list, takes the row below "----" and confirms.
  ASSERT_TRUE(settled(run, "age_input"));
  run.frames(20);
  for (auto [x, y] : {std::pair{512.0, 287.0}, {512.0, 367.0}, {597.0, 442.0}}) {
    run.tap(x, y);
    run.frames(30);
  }
  run.tap(512, 427);
  ASSERT_TRUE(settled(run, "menu"));
  EXPECT_EQ(run.state_at("services.ads.user_age"), 14);
  // The first menu closes the introduction for good.
  run.frames(40);
  EXPECT_EQ(run.state_at("settings.pixt_intro"), 0);
  EXPECT_EQ(run.logged_starting("voice coloring_cvetiki_intro_4 "), 1)
      << "the introduction's last line on the first menu after it";

  // The menu's preview opens the picture in the middle of the strip.
  const std::string scene = run.state_at("game_state.scene").get<std::string>();
  run.tap(512, 210);
  ASSERT_TRUE(settled(run, "coloring"));
  run.frames(30);
  colour_every_region(run);
  EXPECT_EQ(run.state_at("settings.completed." + scene), 1) << scene;

  // Back to the menu, then through the parents' gate to switch the music off.
  run.tap(62, 50);
  ASSERT_TRUE(settled(run, "menu"));
  run.frames(40);
  test::answer_parents_gate(run);
  ASSERT_TRUE(settled(run, "parental"));
  auto* music = run.first<btnMusic>();
  ASSERT_NE(music, nullptr);
  run.tap(music->x, music->y);
  run.frames(20);
  EXPECT_EQ(run.state_at("settings.music"), 0);
  // The gallery shows the picture just coloured first; its back key returns to the parents.
  auto* gallery = run.first<btn_gallery>();
  ASSERT_NE(gallery, nullptr);
  run.tap(gallery->x, gallery->y);
  ASSERT_TRUE(settled(run, "gallery"));
  run.frames(10);
  EXPECT_EQ(run.state_at("entities.gallery_control.0.coloured"), nlohmann::json::array({scene}));
  run.back_key();
  ASSERT_TRUE(settled(run, "parental"));
  run.frames(10);
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));

  // Along the strip to the dogs' story, one neighbour at a time, and into its first page.
  run.frames(40);
  for (int step = 0; step < 45 && run.state_at("game_state.scene") != "sc_dogs"; ++step) {
    run.tap(run.state_at("game_state.scene_n").get<int>() > 3 ? 262 : 762, 488);
    run.frames(40);
  }
  ASSERT_EQ(run.state_at("game_state.scene"), "sc_dogs");
  run.tap(512, 210);
  ASSERT_TRUE(settled(run, "scenarios_preview"));
  run.frames(20);
  run.tap(512, 210);
  ASSERT_TRUE(settled(run, "scenarios"));
  run.frames(30);
  colour_every_region(run);
  EXPECT_EQ(run.state_at("settings.scenarios.sc_dogs"), 1);
  // The page comes alive, then the next page opens on the same screen.
  ASSERT_GE(run.run_until([&] { return run.state_at("game_state.scenarios_n") == 1; }, 60 * 30), 0);
  ASSERT_TRUE(settled(run, "scenarios"));
  run.frames(40);
  run.back_key();
  ASSERT_TRUE(settled(run, "scenarios_preview"));
  EXPECT_EQ(run.state_at("game_state.scenarios_n"), 1) << "the next page to colour";
  run.frames(40);
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));

  // A grown-up puts a drawing of the family's own in the pictures folder and passes through
  // the parents' area: leaving it brings the picture in. Left round the circle from the start
  // of the catalogue to it, and it is coloured like any scene.
  test::write_file(d.path() / "pictures" / "our_house.svg", test::house_svg());
  fs::last_write_time(d.path() / "pictures" / "our_house.svg",
                      fs::file_time_type::clock::now() - std::chrono::minutes(1));
  run.frames(40);
  test::answer_parents_gate(run);
  ASSERT_TRUE(settled(run, "parental"));
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));
  run.frames(40);
  // The drawing is traced beside the game; on a busy machine that may take a while.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
       run.state_at("entities.own_shelf.0.pictures").size() != 1 && std::chrono::steady_clock::now() < end;)
    run.frames(1);
  ASSERT_EQ(run.state_at("entities.own_shelf.0.pictures").size(), 1u);
  for (int step = 0; step < 45 && run.state_at("game_state.scene").get<std::string>().rfind("own_", 0) != 0; ++step) {
    run.tap(262, 488);
    run.frames(40);
  }
  const std::string own = run.state_at("game_state.scene").get<std::string>();
  ASSERT_EQ(own.rfind("own_", 0), 0u) << own;
  run.tap(512, 210);
  ASSERT_TRUE(settled(run, "coloring"));
  run.frames(30);
  colour_every_region(run);
  EXPECT_EQ(run.state_at("settings.completed." + own), 1);
  run.tap(62, 50);
  ASSERT_TRUE(settled(run, "menu"));

  // A later launch the same day, the parents allowing one minute a day, which is used up: the
  // narrator says goodbye, the game rests, and the parents' sum leads back to the menu.
  std::string error;
  ASSERT_TRUE(test::game_store().save(
      d.path() / "play_time.json",
      nlohmann::json{{"day", local_day()}, {"played", frames_per_minute}, {"extra", 0}}, error))
      << error;
  s.conf_set = {"play_minutes=1"};
  test::game_harness later(s);
  ASSERT_TRUE(settled(later, "rest"));
  EXPECT_EQ(later.logged_starting("voice goodbye "), 1);
  later.frames(20);
  test::answer_parents_gate(later, 30);
  ASSERT_TRUE(settled(later, "menu"));

  // What the privacy page tells parents, in every language, is what these runs kept and
  // reported: each file left in the save area (the day's play time too) and each event's name.
  std::set<std::string> said;
  for (const auto& e : run.analytics()) said.insert("<code>" + e["name"].get<std::string>() + "</code>");
  const std::regex picture_file(R"(^(saves/|save_)[A-Za-z0-9_-]+(\.map|\.png)$)");
  for (const auto& f : fs::recursive_directory_iterator(d.path())) {
    if (!f.is_regular_file()) continue;
    std::string rel = fs::relative(f.path(), d.path()).string();
    if (rel == "events.jsonl") continue;  // this test's own log (the game's is analytics.jsonl)
    if (std::regex_match(rel, picture_file))
      rel = std::regex_replace(rel, picture_file, "$1&lt;picture&gt;$2");
    for (const char* folder : {"packs/", "pictures/", "own/"})
      if (rel.rfind(folder, 0) == 0) rel = folder;
    said.insert("<code>" + rel + "</code>");
  }
  EXPECT_GT(said.size(), 8u);
  for (const auto& lang : game_languages) {
    const auto page = test::read_file(fs::path(PIXTERS_BUILD_DIR) / "assets" / "legal" /
                                      lang.code / "privacy.html");
    for (const auto& item : said)
      EXPECT_NE(page.find(item), std::string::npos) << lang.code << " privacy page lacks " << item;
  }
  EXPECT_TRUE(said.count("<code>play_time.json</code>"));
}

}  // namespace
}  // namespace px
