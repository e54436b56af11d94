// A game killed at any moment of its saves leaves files that read back: the settings, the save
// map and the save picture are each the old or the new one, never torn.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace px
