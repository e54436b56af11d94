// A family's own pictures: line art in the pictures folder becomes pictures in the menu after
// the catalogue, coloured like any scene and celebrated when done; files that cannot be used
// are logged once, listed in the parents' area and touch nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/own/own_pictures.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "game/parental/btn_own_pictures.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/parental/own_notice.hpp"
#include "game_harness.hpp"
#include "parents_gate.hpp"
#include "line_art_samples.hpp"
#include "recorders.hpp"
#include "region_points.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int catalogue_size = 41;

bool settled(test::game_harness& run, const std::string& screen) {
  return run.run_until_screen(screen, 60 * 10) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 60 * 5) >= 0;
}

// As if copied in a while ago (a file changed in the last seconds waits for the next scan).
void settle(const fs::path& f) {
  fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

void write(const fs::path& f, const std::string& bytes) {
  test::write_file(f, bytes);
  settle(f);
}

// Screenshots for a person to look at, when PIXTERS_OWN_SHOTS names a folder.
void shot(test::game_harness& run, const std::string& name) {
  const char* dir = std::getenv("PIXTERS_OWN_SHOTS");
  if (!dir || !*dir) return;
  std::string err;
  gfx::save_png((fs::path(dir) / name).string(), run.window_image(), err);
}

void colour_every_region(test::game_harness& run) {
  auto* picture = run.first<paint_scene>();
  ASSERT_NE(picture, nullptr);
  const auto at = test::region_points(run.gfx(), *picture, {27, 154, 732, 552});
  ASSERT_EQ(int(at.size()), picture->regions().scene_col_cnt);
  int k = 0;
  std::vector<paint_color*> open;
  for (auto* b : run.w().all<paint_color>())
    if (b->unlock) open.push_back(b);
  ASSERT_FALSE(open.empty());
  for (auto [n, p] : at) {
    // A few colours in turn, so the finished picture looks coloured in.
    if (k++ % 3 == 0) run.tap(open[(k / 3) % open.size()]->x, open[(k / 3) % open.size()]->y);
    run.tap(p.x, p.y);
  }
  run.frames(70);
  EXPECT_EQ(picture->regions().scene_hit_cnt, picture->regions().scene_col_cnt);
}

std::string own_name(test::game_harness& run, int k) {
  const auto name = run.state_at("entities.own_shelf.0.pictures." + std::to_string(k) + ".name");
  if (name.is_string()) return name.get<std::string>();
  ADD_FAILURE() << "no own picture " << k << " on the shelf: " << run.state_at("entities.own_shelf").dump();
  return {};
}

// Frames until `done`, for at most a minute of the machine's time (frames of a tiny window
// are quicker than the import's worker on a busy machine).
template <class F>
bool frames_until(test::game_harness& run, F done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    run.frames(1);
  }
  return true;
}

// The menu is up and the import's worker has brought in every file.
bool menu_and_imported(test::game_harness& run) {
  auto& own = run.c().find<own_pictures>();
  return test::reach_menu(run) && frames_until(run, [&] {
           return own.importing() == 0 && run.count<menu_mini>() == run.c().gs.alive_col.size() &&
                  run.c().gs.alive_col.size() == catalogue_size + own.list().size();
         });
}

TEST(own_pictures, three_drawings_of_a_family_are_coloured_to_completion_and_come_alive) {
  test::temp_dir d;
  const fs::path pictures = d.path() / "pictures";
  fs::create_directories(pictures);
  // A clean SVG, a scanned page with broken lines and dust, a photo of a drawing.
  write(pictures / "a_house.svg", test::house_svg());
  test::write_scanned_page(pictures / "b_fish_scan.png", 1200);
  settle(pictures / "b_fish_scan.png");
  test::write_photo_jpeg(pictures / "c_flower_photo.jpg");
  settle(pictures / "c_flower_photo.jpg");

  // Every colour open, as after the pixters have been found.
  if (const char* dir = std::getenv("PIXTERS_OWN_SHOTS"); dir && *dir)
    for (const auto& e : fs::directory_iterator(pictures))
      fs::copy_file(e.path(), fs::path(dir) / e.path().filename(), fs::copy_options::overwrite_existing);
  {
    // The first start brings them in beside the game.
    test::game_harness first(test::menu_setup(d.path()));
    ASSERT_TRUE(menu_and_imported(first)) << first.error();
  }
  // The next start lists them at once (nothing is read again), the strip on the first of them.
  auto setup = test::menu_setup(d.path(), {{"last_scene", catalogue_size},
                                           {"colors", std::vector<std::string>(36, "0")}});
  setup.window = test::full_window;
  setup.analytics_log = d.path() / "events.jsonl";
  auto voices = std::make_shared<test::recorded_voices>();
  setup.prepare = [voices](test::game_harness& h) { h.c().set_voices(*voices); };
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run)) << run.error();
  EXPECT_EQ(run.state_at("entities.own_shelf.0.importing"), 0);
  ASSERT_EQ(run.state_at("entities.own_shelf.0.problems"), json::array());
  ASSERT_EQ(run.state_at("entities.own_shelf.0.pictures").size(), 3u);
  EXPECT_EQ(run.state_at("game_state.alive_col").size(), catalogue_size + 3u);
  run.frames(40);
  // The strip stands on the first own picture, after the catalogue's last entry.
  EXPECT_EQ(run.state_at("game_state.scene"), own_name(run, 0));
  shot(run, "menu_own.png");

  for (int k = 0; k < 3; ++k) {
    const std::string name = own_name(run, k);
    ASSERT_EQ(run.state_at("game_state.scene"), name) << k;
    run.tap(512, 210);
    ASSERT_TRUE(settled(run, "coloring"));
    run.frames(30);
    EXPECT_EQ(run.state_at("entities.paint_scene.0.cv_col_n"), -1) << "no pixter hides here";
    colour_every_region(run);
    EXPECT_EQ(run.state_at("settings.completed." + name), 1) << name;
    // Three seconds later it bounces and sparkles, with the cheer and the narrator.
    ASSERT_GE(run.run_until([&] { return run.state_at("entities.paint_scene.0.speed") == 1; }, 60 * 5), 0);
    EXPECT_EQ(run.state_at("entities.paint_scene.0.animation"), "start");
    EXPECT_EQ(voices->count("own_alive 3"), k + 1);
    bool cheer = false;
    for (const auto& s : run.state_at("sound.playing"))
      if (s.value("name", "") == "snd_own_cheer") cheer = true;
    EXPECT_TRUE(cheer);
    run.frames(30);
    if (k == 0) shot(run, "own_alive.png");
    run.frames(170);
    EXPECT_EQ(run.state_at("entities.paint_scene.0.animation"), "idle");
    EXPECT_TRUE(fs::exists(run.paths().save_picture(name)));
    run.tap(62, 50);
    ASSERT_TRUE(settled(run, "menu"));
    run.frames(40);
    if (k < 2) {
      run.tap(762, 488);
      run.frames(40);
    }
  }
  shot(run, "menu_own_coloured.png");

  // Play is reported as "own": never the file's name nor its hash.
  const std::regex hash("own_[0-9a-f]{16}");
  int own_events = 0;
  for (const auto& e : run.analytics()) {
    const std::string line = e.dump();
    EXPECT_FALSE(std::regex_search(line, hash)) << line;
    for (const char* file : {"house", "fish", "flower"}) EXPECT_EQ(line.find(file), std::string::npos) << line;
    if (line.find("\"own\"") != std::string::npos || line.find("\"own_") != std::string::npos) ++own_events;
  }
  EXPECT_GT(own_events, 0);
}

// New files come in beside the game: the menu keeps running while they are read, gains each
// picture as it is ready, and keeps the entry in the middle of the strip where it was.
TEST(own_pictures, the_import_runs_beside_the_menu_which_gains_each_picture_as_it_is_ready) {
  test::temp_dir d;
  const fs::path pictures = d.path() / "pictures";
  fs::create_directories(pictures);
  write(pictures / "a_house.svg", test::house_svg());
  test::write_scanned_page(pictures / "b_fish_scan.png", 1200);
  settle(pictures / "b_fish_scan.png");
  test::write_photo_jpeg(pictures / "c_flower_photo.jpg");
  settle(pictures / "c_flower_photo.jpg");
  test::game_harness run(test::menu_setup(d.path()));
  auto& own = run.c().find<own_pictures>();
  // Held, so that the import is seen under way whatever the machine's speed.
  own.hold(true);
  ASSERT_TRUE(test::reach_menu(run)) << run.error();
  const int frame = run.state_at("frame").get<int>();
  run.frames(30);
  EXPECT_EQ(run.state_at("frame").get<int>(), frame + 30) << "the game draws on";
  EXPECT_GE(own.importing(), 2);
  EXPECT_LE(own.list().size(), 1u);
  const std::string middle = run.state_at("game_state.scene").get<std::string>();
  own.hold(false);
  std::size_t seen = own.list().size();
  std::vector<std::size_t> counts;
  ASSERT_TRUE(frames_until(run, [&] {
    // One more thumbnail in the strip for each picture, from the frame it is on the list.
    EXPECT_EQ(run.count<menu_mini>(), run.c().gs.alive_col.size());
    EXPECT_GE(own.list().size(), seen);
    if (own.list().size() != seen) counts.push_back(seen = own.list().size());
    return own.list().size() == 3;
  }));
  EXPECT_EQ(own.list().size(), 3u);
  EXPECT_EQ(run.state_at("game_state.alive_col").size(), catalogue_size + 3u);
  EXPECT_EQ(run.state_at("game_state.scene"), middle) << "the strip stays on its entry";
  EXPECT_GE(counts.size(), 2u) << "they came one by one";
  // The strip can be walked round to them and each one opens.
  run.tap(262, 488);
  run.frames(40);
  EXPECT_EQ(run.state_at("game_state.scene"), own_name(run, 2));
}

// A picture that comes in while the strip glides to the thumbnail the child tapped (across the
// circle's joint, where the own pictures go): the glide still lands on that thumbnail.
TEST(own_pictures, a_picture_coming_in_during_a_glide_leaves_it_going_where_the_child_tapped) {
  test::temp_dir d;
  const fs::path pictures = d.path() / "pictures";
  fs::create_directories(pictures);
  write(pictures / "house.svg", test::house_svg());
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(menu_and_imported(run)) << run.error();
  run.frames(20);
  ASSERT_EQ(run.state_at("game_state.scene_n"), 0);
  const std::string tapped = run.c().gs.alive_col.back();  // the house, left of the first entry
  // Another drawing, held back until the glide is under way; it goes in between the two.
  auto& own = run.c().find<own_pictures>();
  own.hold(true);
  write(pictures / "zebra.svg", test::house_svg() + "<!-- the zebra's -->");
  own.start_scan();
  std::atomic<int> finished{0};
  own.on_finished([&] { ++finished; });
  run.tap(262, 488);
  ASSERT_NE(run.state_at("entities.menu_mini_mask.0.scroll_spd"), 0) << "gliding";
  own.hold(false);
  // Ready before the next frame, so it comes in mid-glide.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
       finished == 0 && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(finished, 1);
  ASSERT_TRUE(frames_until(run, [&] { return run.state_at("entities.menu_mini_mask.0.scroll_spd") == 0; }));
  run.frames(5);
  own.on_finished(nullptr);
  EXPECT_EQ(own.list().size(), 2u);
  EXPECT_EQ(run.state_at("game_state.alive_col").size(), catalogue_size + 2u);
  EXPECT_EQ(run.state_at("game_state.scene"), tapped);
  EXPECT_EQ(run.state_at("entities.menu_mini_mask.0.offset"), 250 * run.state_at("game_state.scene_n").get<int>());
}

// A game killed at any moment of an import loses nothing: every picture folder in the store is
// whole, the saves are as they were, and the next start brings in the rest.
TEST(own_pictures, killed_while_importing_leaves_whole_pictures_and_the_next_start_finishes) {
  test::temp_dir d;
  const fs::path pictures = d.path() / "pictures";
  fs::create_directories(pictures);
  for (int k = 0; k < 4; ++k) {
    const fs::path f = pictures / ("scan_" + std::to_string(k) + ".png");
    test::write_scanned_page(f, 1200 + 40 * k);
    settle(f);
  }
  test::menu_setup(d.path());
  std::string error;
  ASSERT_TRUE(test::game_store().save(d.path() / "saves" / "fox.map", json{{"1", 65280}}, error)) << error;
  const std::string fox = test::read_file(d.path() / "saves" / "fox.map");
  const auto whole = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(d.path() / "own")) {
      const std::string name = e.path().filename().string();
      if (!e.is_directory() || name[0] == '.') continue;
      EXPECT_TRUE(fs::exists(e.path() / "picture.info") && fs::exists(e.path() / "picture.json") &&
                  fs::exists(e.path() / "thumb.png"))
          << name << " is half made";
      ++n;
    }
    return n;
  };
  int made = 0;
  for (int k = 0; k < 12 && made < 4; ++k) {
    test::run_pixters_killed_after({"--headless", "--audio", "none", "--window", "64x36", "--data-dir",
                                    d.str()},
                                   300 + 150 * k);
    if (fs::exists(d.path() / "own")) made = whole();
    EXPECT_EQ(test::read_file(d.path() / "saves" / "fox.map"), fox);
  }
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(menu_and_imported(run)) << run.error();
  EXPECT_EQ(run.state_at("entities.own_shelf.0.pictures").size(), 4u);
  EXPECT_EQ(whole(), 4);
  for (const auto& e : fs::recursive_directory_iterator(d.path() / "own"))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " left behind";
  EXPECT_EQ(test::read_file(d.path() / "saves" / "fox.map"), fox);
}

// Every file of the save area, byte for byte.
std::map<std::string, std::string> files_of(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_regular_file() && rel.rfind("pictures/", 0) != 0 && rel != "setting.json" &&
        rel != "metric.ini" && rel != "analytics.jsonl" && rel != "own/index.json")
      out[rel] = test::read_file(e.path());
  }
  return out;
}

void enter_parents_area(test::game_harness& run) {
  test::answer_parents_gate(run);
  ASSERT_TRUE(settled(run, "parental"));
}

TEST(own_pictures, bad_files_are_logged_once_listed_for_parents_and_touch_nothing_else) {
  test::temp_dir d;
  const fs::path pictures = d.path() / "pictures";
  fs::create_directories(pictures);
  write(pictures / "house.svg", test::house_svg());
  write(pictures / "zebra.svg", test::house_svg() + "<!-- the zebra's -->");
  std::string house_name;
  {
    // A first visit: the house imported and a region of it and of the fox coloured and saved.
    test::game_harness run(test::menu_setup(d.path()));
    ASSERT_TRUE(menu_and_imported(run)) << run.error();
    house_name = own_name(run, 0);
    std::string error;
    ASSERT_TRUE(run.save_map(run.paths().save_map(house_name), {{"0", 255}}, error)) << error;
    ASSERT_TRUE(run.save_map(run.paths().save_map("fox"), {{"1", 65280}}, error)) << error;
  }
  const auto before = files_of(d.path());
  ASSERT_TRUE(before.count("saves/" + house_name + ".map"));

  const std::string png = test::read_file(fs::path(PIXTERS_FIXTURES_DIR) / "paint" / "regions.png");
  write(pictures / "notes.png", "shopping: milk, bread\n");
  write(pictures / "cut_short.png", png.substr(0, png.size() / 3));
  write(pictures / "nothing.svg", "");
  {
    // Two gigabytes that take no room: the size alone refuses it, nothing is read.
    const fs::path big = pictures / "huge.png";
    std::ofstream(big) << "x";
    ASSERT_EQ(::truncate(big.c_str(), 2LL * 1024 * 1024 * 1024), 0);
    settle(big);
  }
  write(pictures / "open_lines.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300"><path d="M20 150 H 380 M200 20 V 120" stroke="black" stroke-width="6"/></svg>)");
  {
    std::string dots = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600">)";
    for (int y = 6; y < 600; y += 12)
      for (int x = 6; x < 800; x += 12)
        dots += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"4\" height=\"4\"/>";
    write(pictures / "specks.svg", dots + "</svg>");
  }
  // Being written right now: left for the next scan.
  test::write_file(pictures / "still_copying.svg", test::house_svg() + "<!-- new -->");

  auto setup = test::menu_setup(d.path());
  setup.window = test::full_window;
  test::game_harness run(setup);
  ASSERT_TRUE(menu_and_imported(run)) << run.error();
  const auto problems = run.state_at("entities.own_shelf.0.problems");
  std::map<std::string, std::string> why;
  for (const auto& p : problems) why[p["file"]] = p["reason"];
  const std::map<std::string, std::string> expected_words = {
      {"notes.png", "not a PNG, JPEG or SVG"}, {"cut_short.png", "PNG"},
      {"nothing.svg", "empty"},              {"huge.png", "too large (2.0 GB"},
      {"open_lines.svg", "no enclosed area"}, {"specks.svg", "specks"}};
  ASSERT_EQ(why.size(), expected_words.size()) << problems.dump();
  for (const auto& [file, words] : expected_words) {
    EXPECT_NE(why[file].find(words), std::string::npos) << file << ": " << why[file];
    EXPECT_EQ(run.logged_starting("own pictures: " + file + " cannot be used: "), 1) << file;
  }
  EXPECT_EQ(run.state_at("entities.own_shelf.0.pending"), json::array({"still_copying.svg"}));
  EXPECT_EQ(run.state_at("entities.own_shelf.0.pictures").size(), 2u);
  const auto after = files_of(d.path());
  for (const auto& [file, bytes] : before) {
    ASSERT_TRUE(after.count(file)) << file << " is gone";
    EXPECT_TRUE(after.at(file) == bytes) << file << " changed";
  }
  for (const auto& [file, bytes] : after) EXPECT_TRUE(before.count(file)) << file << " was added";

  // The parents' area lists them under the folder's button, which opens the folder.
  run.frames(40);
  enter_parents_area(run);
  auto* button = run.first<btn_own_pictures>();
  ASSERT_NE(button, nullptr);
  run.frames(30);
  shot(run, "parents_own.png");
  // As many as the card holds, then "and N more", which shows the next ones and after the last
  // the first again: every file is listed once in a round, with its reason.
  std::map<std::string, int> listed;
  const auto* notice = run.first<own_notice>();
  ASSERT_NE(notice, nullptr);
  ASSERT_GT(notice->more, 0) << "six files do not fit on the card";
  for (int page = 0; page < 6; ++page) {
    const auto lines = run.state_at("entities.own_notice.0.lines");
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
      ASSERT_TRUE(l.is_string()) << lines.dump();
      const std::string line = l.get<std::string>();
      ++listed[line.substr(0, line.find(':'))];
      if (line.rfind("huge.png", 0) == 0) {
        EXPECT_EQ(line, "huge.png: too large (2.0 GB; at most 64 MB)");
      }
      if (line.rfind("cut_short.png", 0) == 0) {
        EXPECT_EQ(line, "cut_short.png: a damaged or cut-short picture");
      }
    }
    EXPECT_EQ(notice->shown + notice->more, 6);
    run.tap(notice->x, notice->link_y() + 8);
    run.frames(2);
    if (notice->first == 0) break;
  }
  EXPECT_EQ(notice->first, 0) << "the last page leads back to the first";
  EXPECT_EQ(listed.size(), expected_words.size());
  for (const auto& [file, words] : expected_words) EXPECT_EQ(listed[file], 1) << file;
  // In the game's language, from its tables; a long name keeps its start and its type.
  EXPECT_EQ(own_problem_line("huge.png", "own_too_large", "2.0 GB", "de"), "huge.png: zu groß (2.0 GB; höchstens 64 MB)");
  EXPECT_EQ(own_problem_line("a drawing from grandma for the fridge.png", "own_empty", "", "fr"),
            "a drawing from…ridge.png: le fichier est vide");
  run.tap(button->x, button->y);
  run.frames(20);
  EXPECT_EQ(run.state_at("entities.btn_own_pictures.0.opened"), 1);
  EXPECT_EQ(run.state_at("services.opened").back(), "file://" + pictures.lexically_normal().string());

  // Meanwhile the copy has finished, the house was taken away and the zebra spoilt: leaving
  // the area brings the new picture in and takes both out of the menu, their saves kept. The
  // zebra, the menu's chosen entry, goes while the menu shows: the strip and its preview stand
  // on another entry.
  settle(pictures / "still_copying.svg");
  fs::remove(pictures / "house.svg");
  write(pictures / "zebra.svg", "not a drawing any more");
  run.c().gs.scene_n = catalogue_size + 1;
  run.c().settings().set_last_scene(5);
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));
  ASSERT_TRUE(menu_and_imported(run));
  run.frames(2);
  const auto& gs = run.c().gs;
  EXPECT_EQ(gs.scene, "pool") << "the stored entry";
  EXPECT_EQ(gs.scene, gs.alive_col.at(std::size_t(gs.scene_n)));
  EXPECT_EQ(run.state_at("entities.menu_mini_mask.0.offset"), 250 * gs.scene_n);
  EXPECT_EQ(run.state_at("entities.own_shelf.0.pending"), json::array());
  ASSERT_EQ(run.state_at("entities.own_shelf.0.pictures").size(), 1u);
  EXPECT_NE(own_name(run, 0), house_name);
  EXPECT_EQ(run.state_at("game_state.alive_col").size(), catalogue_size + 1u);
  EXPECT_TRUE(fs::exists(run.paths().save_map(house_name)));
  EXPECT_EQ(run.logged_starting("own pictures: notes.png cannot be used: "), 1) << "logged once";
}

TEST(own_pictures, add_picture_copies_files_in_and_adding_the_same_again_changes_nothing) {
  test::temp_dir d;
  const fs::path svg = d.path() / "drawing.svg";
  test::write_file(svg, test::house_svg());
  // Long enough for the worker to have the file in hand when the run ends (it finishes that one).
  const auto first = test::run_pixters({"--headless", "--frames", "60", "--audio", "none",
                                        "--data-dir", d.str(), "--add-picture", svg.string()});
  ASSERT_EQ(first.exit_code, 0) << first.output;
  EXPECT_TRUE(fs::exists(d.path() / "pictures" / "drawing.svg"));
  int made = 0;
  for (const auto& e : fs::directory_iterator(d.path() / "own"))
    if (e.is_directory() && fs::exists(e.path() / "picture.info")) ++made;
  EXPECT_EQ(made, 1);
  const auto stamp = fs::last_write_time(d.path() / "own" / "index.json");
  // The same drawing again, from another place under the same name: nothing is copied or
  // traced again, and the index stays as it was.
  const fs::path again = d.path() / "elsewhere" / "drawing.svg";
  test::write_file(again, test::house_svg());
  const auto second = test::run_pixters({"--headless", "--frames", "5", "--audio", "none",
                                         "--data-dir", d.str(), "--add-picture", again.string()});
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_FALSE(fs::exists(d.path() / "pictures" / "drawing-2.svg"));
  made = 0;
  for (const auto& e : fs::directory_iterator(d.path() / "own"))
    if (e.is_directory()) ++made;
  EXPECT_EQ(made, 1);
  EXPECT_EQ(fs::last_write_time(d.path() / "own" / "index.json"), stamp);
}

}  // namespace
}  // namespace px
