// Stored values of the wrong type, from the file or set while the game runs, never stop it:
// every read gives the default, and the next start repairs the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

test::run_result run_script(const test::temp_dir& d, const std::string& text) {
  const fs::path script = d.path() / "s.txt";
  test::write_file(script, text);
  return test::run_pixters({"--headless", "--window", "64x36", "--data-dir",
                            (d.path() / "data").string(), "--seed", "5", "--script",
                            script.string()});
}

// Opens fox (again), taps it and lets the save run.
const char* open_fox =
    "open-scene fox\nframes 60\nexpect screen coloring\ntap 300 300\nframes 70\n";

TEST(settings_values, wrong_typed_values_set_at_run_time_open_the_scene) {
  test::temp_dir d;
  std::string text = "frames 5\n";
  for (const char* v : {"null", "{}", "[1]", "1e300", "-1e300", "true", "\"yes\""}) {
    for (const char* key : {"pixters.fox", "completed.fox", "alive_new.fox", "colors.20",
                            "colors.2", "pixt_intro", "last_scene"}) {
      text += std::string("set settings.") + key + " " + v + "\n";
    }
    text += open_fox;
  }
  auto r = run_script(d, text + "quit\n");
  ASSERT_EQ(r.exit_code, 0) << r.output;

  // The file keeps the last values set; the next start repairs it and opens the scene again.
  r = run_script(d, std::string("frames 5\n") + open_fox + "quit\n");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("settings: \"pixters.fox\" has the wrong type"), std::string::npos);
  auto s = test::game_store().load(d.path() / "data" / "setting.json");
  ASSERT_TRUE(s);
  EXPECT_TRUE((*s)["pixters"]["fox"].is_number());
  EXPECT_TRUE((*s)["completed"]["fox"].is_number());
  EXPECT_TRUE((*s)["colors"][20].is_string());
}

// A path the settings cannot take is a script error naming its line, not a crash.
TEST(settings_values, unusable_set_paths_are_script_errors) {
  struct row {
    const char* path;
    const char* reason;
  };
  const row rows[] = {
      {"settings.colors.99999999999", "no index"},
      {"settings.colors.4000000000", "no index"},
      {"settings.colors.x", "no index"},
      {"settings.run.x", "plain value"},
  };
  for (const auto& row : rows) {
    test::temp_dir d;
    auto r = run_script(d, std::string("frames 5\nset ") + row.path + " 1\nquit\n");
    EXPECT_EQ(r.exit_code, 1) << row.path << "\n" << r.output;
    EXPECT_NE(r.output.find("s.txt:2: set: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(row.reason), std::string::npos) << r.output;
  }
  // Keys holding the pointer syntax's own characters are plain keys.
  test::temp_dir d;
  auto r = run_script(d, "frames 5\nset settings.a~x/y 1\nexpect settings.a~x/y 1\nquit\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

// A value out of a whole-number field's range would reach an undefined conversion.
TEST(settings_values, game_state_numbers_out_of_range_are_script_errors) {
  for (const char* v : {"1e300", "-3e9", "2.5", "[1e300]"}) {
    test::temp_dir d;
    const std::string field = v[0] == '[' ? "draw_colors" : "scene_n";
    auto r = run_script(d, "frames 2\nset game_state." + field + " " + v + "\nquit\n");
    EXPECT_EQ(r.exit_code, 1) << v << "\n" << r.output;
    EXPECT_NE(r.output.find("s.txt:2: set: game_state." + field), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace px
