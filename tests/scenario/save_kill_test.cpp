// A game killed at any moment of its saves leaves files that read back: the settings, the save
// map and the save picture are each the old or the new one, never torn.
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game_harness.hpp"
#include "runtime/gfx/image.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

TEST(save_kill, killed_while_colouring_and_saving_the_files_still_read) {
  test::temp_dir d;
  json colours = json::array();
  for (int i = 0; i < 36; ++i) colours.push_back(i < 10 ? "0" : "1");
  test::menu_setup(d.path() / "data", {{"colors", colours}});
  // Taps over the whole picture with a colour change between rows, and the clear button now
  // and then: a save every second or so, and a picture with each.
  const auto script = d.path() / "busy.txt";
  {
    std::ofstream out(script);
    out << "until-screen menu\nopen-scene fox\nuntil-screen coloring\nframes 20\n";
    for (int round = 0; round < 40; ++round) {
      out << "set game_state.draw_col " << (round % 2 ? 3490034 : 62207) << "\n";
      for (int x = 80; x < 700; x += 90) out << "tap " << x << " " << 200 + (round * 37) % 330 << "\n";
      out << "frames 50\ntap 40 131\nframes 3\n";
    }
  }
  const auto data = d.path() / "data";
  const auto store = test::game_store();
  // Twelve kills at growing moments; on a loaded machine the game may not have saved yet by
  // then, so the kills go on, later each time, until one run got that far.
  const auto saved = [&] { return fs::exists(data / "saves" / "fox.map"); };
  for (int k = 0; k < 12 || (!saved() && k < 40); ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    test::run_pixters_killed_after({"--headless", "--window", "320x180", "--data-dir",
                                    data.string(), "--script", script.string()},
                                   300 + 160 * k);
    std::string why;
    EXPECT_TRUE(store.load(data / "setting.json", &why).has_value()) << why;
    if (fs::exists(data / "saves" / "fox.map")) {
      EXPECT_TRUE(store.load(data / "saves" / "fox.map", &why).has_value()) << why;
    }
    if (fs::exists(data / "save_fox.png")) {
      gfx::rgba_image img;
      std::string error;
      EXPECT_TRUE(gfx::load_png((data / "save_fox.png").string(), img, error)) << error;
      EXPECT_EQ(img.width, 641);
      EXPECT_EQ(img.height, 360);
    }
  }
  EXPECT_TRUE(saved()) << "the runs got as far as saving";
}

// The system shutting down (SIGTERM) or the session ending (SIGHUP) in the middle of colouring:
// the game ends cleanly, and what it held at its end is on disk: the picture's colours as the
// screen had them (the save still pending then included), the settings and the day's play time.
TEST(save_kill, a_shutdown_or_logout_ends_the_game_with_everything_saved) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
    test::temp_dir d;
    const auto data = d.path() / "data";
    json colours = json::array();
    for (int i = 0; i < 36; ++i) colours.push_back(i < 10 ? "0" : "1");
    test::menu_setup(data, {{"colors", colours}});
    // Taps all over the picture without a pause, so a save is always waiting; after the first
    // rows the script leaves a mark, and the signal comes while the taps go on.
    const auto script = d.path() / "busy.txt";
    const auto mark = d.path() / "tapping.json";
    {
      std::ofstream out(script);
      out << "until-screen menu\nopen-scene fox\nuntil-screen coloring\nframes 20\n";
      for (int round = 0; round < 60; ++round) {
        if (round == 3) out << "dump " << mark.string() << "\n";
        out << "set game_state.draw_col " << (round % 2 ? 3490034 : 62207) << "\n";
        for (int x = 80; x < 700; x += 90) out << "tap " << x << " " << 200 + (round * 37) % 330 << "\n";
      }
      out << "frames 10000000\n";
    }
    const auto dump = d.path() / "end.json";
    const auto map_file = data / "saves" / "fox.map";
    const auto r = test::run_pixters_signalled(
        {"--headless", "--window", "320x180", "--data-dir", data.string(), "--script",
         script.string(), "--dump-state", dump.string(), "--set", "play_minutes=600"},
        signal, [&] { return fs::exists(mark); }, 15000);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const json end = json::parse(test::read_file(dump), nullptr, false);
    ASSERT_TRUE(end.is_object()) << "the state at the end is written";
    ASSERT_EQ(end["screen"], "coloring");
    const auto store = test::game_store();
    std::string why;
    const auto map = store.load(map_file, &why);
    ASSERT_TRUE(map.has_value()) << why;
    const auto& shown = end["entities"]["paint_scene"][0]["colors"];
    ASSERT_EQ(shown.size(), 200u);
    int coloured = 0;
    for (int n = 0; n < 200; ++n) {
      const json want = shown[static_cast<std::size_t>(n)];
      if (want != 16777215) ++coloured;
      EXPECT_EQ(map->value(std::to_string(n), json(16777215)), want) << "region " << n;
    }
    EXPECT_GT(coloured, 0);
    const auto settings = store.load(data / "setting.json", &why);
    ASSERT_TRUE(settings.has_value()) << why;
    const auto played = store.load(data / "play_time.json", &why);
    ASSERT_TRUE(played.has_value()) << why;
    EXPECT_EQ((*played)["played"], end["entities"]["play_clock"][0]["played"]);
  }
}

}  // namespace
}  // namespace px
