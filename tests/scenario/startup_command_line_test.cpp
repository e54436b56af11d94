// Start-up as a person runs it: the built game on a fresh save area, with a dump and a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// The run is a separate process, so the test sees it only through its exit code, the dumped state
// and the settings file left behind. A German device with no network keeps a first launch waiting
// on the language screen instead of moving on.
TEST(startup_command_line, fresh_save_area_ends_on_the_language_screen) {
  test::temp_dir d;
  auto data = d.path() / "data";
  auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data.string(), "--frames", "300",
                              "--device-lang", "de", "--network", "off",
                              "--dump-state", (d.path() / "s.json").string()});
  // This has to be an ASSERT: after a failed run the dump may not exist, and parsing it would hide
  // the game's own output.
  ASSERT_EQ(r.exit_code, 0) << r.output;
  auto s = json::parse(test::read_file(d.path() / "s.json"));
  EXPECT_EQ(s["screen"], "langSel");
  EXPECT_EQ(s["game_state"]["run_count"], 1);
  // The settings file carries a check value, so it is read through the game's store rather than as
  // plain JSON.
  auto stored = test::game_store().load(data / "setting.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["run"], 1);
}

// Both launches share one data folder. The second sets nothing itself, so reaching the menu, past
// the language screen and the introduction, with a run count of 2 shows that the first launch's
// values were saved.
TEST(startup_command_line, settings_set_by_a_script_are_saved_and_route_the_next_launch) {
  test::temp_dir d;
  auto data = (d.path() / "data").string();
  test::write_file(d.path() / "first.txt",
                   "set settings.lang \"en\"\nset settings.pixt_intro 0\nframes 2\n");
  auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data, "--script",
                              (d.path() / "first.txt").string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  test::write_file(d.path() / "second.txt", "until-screen menu 10\nexpect game_state.run_count 2\n");
  r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data, "--script",
                         (d.path() / "second.txt").string()});
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(startup_command_line, a_phone_stays_on_start_until_the_asset_report) {
  test::temp_dir d;
  // The 600 frames outlast the start animation, leaving the report as the only thing waited for.
  // One frame after it the objects exist; about 180 frames later the start ends, and two more lead
  // to langSel, so 200 is enough.
  test::write_file(d.path() / "s.txt",
                   "frames 600\nexpect screen start\nexpect entities.start.0.assets_init 0\n"
                   "async {\"id\":\"assets_copy\"}\nframes 1\n"
                   "expect entities.start.0.assets_init 1\nexpect entities.app_control.0.depth -200\n"
                   "until-screen langSel 200\n");
  // With -1 no report comes by itself, so the script's async line is the only one. The text looked
  // for below is a debug line and needs --verbose.
  auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", (d.path() / "data").string(), "--os",
                              "android", "--asset-report-frames", "-1", "--verbose",
                              "--script", (d.path() / "s.txt").string()});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("start: create objects end"), std::string::npos);
}

// The debug lines of a picture's opening reach the terminal only with --verbose; the automation
// and the tests read them either way (the log's sinks).
TEST(startup_command_line, debug_lines_are_printed_only_when_verbose) {
  test::temp_dir d;
  test::write_file(d.path() / "s.txt",
                   "set settings.lang \"en\"\nset settings.pixt_intro 0\nuntil-screen menu 600\n"
                   "open-scene fox\n"
                   "until-screen coloring 600\nframes 30\n");
  // Each run gets its own data folder, so both are first launches and differ only in the flag.
  auto run = [&](bool verbose) {
    std::vector<std::string> args{"--headless", "--window", "64x36", "--data-dir",
                                  (d.path() / (verbose ? "v" : "q")).string(), "--script",
                                  (d.path() / "s.txt").string()};
    if (verbose) args.push_back("--verbose");
    return test::run_pixters(args);
  };
  const auto quiet = run(false), verbose = run(true);
  ASSERT_EQ(quiet.exit_code, 0) << quiet.output;
  ASSERT_EQ(verbose.exit_code, 0) << verbose.output;
  // The verbose half guards the quiet half: if a line were reworded, its absence from the quiet
  // output would prove nothing.
  for (const char* line : {"MULTISLOTS: ", "COL CNT: ", "start: create objects", "voice "}) {
    EXPECT_EQ(quiet.output.find(line), std::string::npos) << line << " in:\n" << quiet.output;
    EXPECT_NE(verbose.output.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace px

namespace px {
namespace {
// Phones play the start jingle while they wait for their assets; the desktop starts silently.
TEST(startup_command_line, the_start_jingle_plays_on_phones_only) {
  for (const std::string os : {"android", "ios", "windows"}) {
    SCOPED_TRACE(os);
    test::temp_dir d;
    const auto state = d.path() / "s.json";
    auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir",
                                (d.path() / "data").string(), "--os", os, "--frames", "3",
                                "--dump-state", state.string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // Held by value, because a reference would point into the parsed document, which is gone after
    // this statement.
    const auto playing = nlohmann::json::parse(test::read_file(state))["sound"]["playing"];
    // An empty list gives false, which is what windows expects; other sounds playing alongside do
    // not matter.
    const bool jingle = std::any_of(playing.begin(), playing.end(),
                                    [](const auto& p) { return p["name"] == "snd_startup"; });
    EXPECT_EQ(jingle, os != "windows");
  }
}
}  // namespace
}  // namespace px
