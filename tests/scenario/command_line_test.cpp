// The game binary's command line and automation contract.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "test_support.hpp"

namespace px {
namespace {

// The frame limit ends the process without a script or a quit, so the test gets an exit code to
// check; the run's output is shown when that code is not 0.
TEST(command_line, headless_run_for_a_number_of_frames_exits_cleanly) {
  test::temp_dir d;
  auto r = test::run_pixters({"--headless", "--frames", "10", "--data-dir", d.str()});
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(command_line, help_lists_every_option) {
  auto r = test::run_pixters({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  // The list is kept by hand: an option added to the binary is covered only once it is named here.
  // Order and wording of the help text are free, as only the option's name is searched for.
  for (const char* opt : {"--headless", "--frames", "--script", "--data-dir", "--assets", "--config",
                          "--os", "--window", "--seed", "--device-lang", "--network", "--audio",
                          "--analytics-log", "--dump-state", "--screenshot", "--audio-dump",
                          "--asset-report-frames"}) {
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
  }
}

TEST(command_line, script_dumps_state_and_checks_it) {
  test::temp_dir d;
  auto script = d.path() / "s.txt";
  auto dump = d.path() / "out.json";
  // The script writes the scene as a quoted JSON string but expects it as a bare word.
  test::write_file(script, "frames 3\nexpect screen start\nexpect frame 3\nset game_state.scene "
                           "\"fox\"\nexpect game_state.scene fox\ndump " + dump.string() + "\n");
  // A phone without its asset report stays on the start screen.
  auto r = test::run_pixters({"--headless", "--data-dir", (d.path() / "data").string(), "--os",
                              "android", "--asset-report-frames", "-1",
                              "--script", script.string(), "--dump-state",
                              (d.path() / "end.json").string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  auto j = nlohmann::json::parse(test::read_file(dump));
  for (const char* key : {"screen", "frame", "game_state", "settings", "entities"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  // Only the frames command moves the count: the expects, the set and the dump after it add none,
  // so the file still says 3.
  EXPECT_EQ(j["frame"], 3);
  EXPECT_EQ(j["game_state"]["scene"], "fox");
  ASSERT_TRUE(j["entities"].contains("start"));
  // Entities are grouped by type name, and each group is an array even for a single entity, hence
  // the index.
  auto& s = j["entities"]["start"][0];
  EXPECT_EQ(s["depth"], -1);
  EXPECT_EQ(s["persistent"], false);
  EXPECT_TRUE(s.contains("x") && s.contains("y"));
}

TEST(command_line, failing_scripts_exit_non_zero_naming_the_line) {
  test::temp_dir d;
  struct row {
    const char* text;
    const char* message;
  };
  const row rows[] = {
      {"frames 1\nwiggle 2\n", "s.txt:2: unknown command 'wiggle'"},
      {"frames 3\nexpect screen menu\n", "s.txt:2: expect: screen is \"langSel\""},
      {"until-screen menu 5\n", "s.txt:1: until-screen"},
  };
  for (const auto& row : rows) {
    auto script = d.path() / "s.txt";
    test::write_file(script, row.text);
    // The data folder is shared by the rows, while the script file is overwritten for each.
    auto r = test::run_pixters({"--headless", "--data-dir", (d.path() / "data").string(),
                                "--script", script.string(), "--device-lang", "de",
                                "--network", "off"});
    EXPECT_NE(r.exit_code, 0) << row.text;
    EXPECT_NE(r.output.find(row.message), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace px
