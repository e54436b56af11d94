// The parents' pixters.conf as a family meets it: the system's file, the account's file and the
// command line on top, a bad value logged, and the settings the parents' area also changes
// taken only on the first run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

TEST(parents_config_run, both_files_and_the_command_line_then_the_childs_settings_hold) {
  test::temp_dir d;
  const auto data = (d.path() / "data").string();
  const auto sys = d.path() / "etc" / "pixters.conf";
  test::write_file(sys, "sound = false\nmusic = false\nlanguage = en\nwindow = 800x450\n"
                        "play_minutes = 30\n");
  test::write_file(d.path() / "home" / "pixters" / "pixters.conf",
                   "music = true\nwindow = 640x360\nallow_quit = nope\n");
  const std::vector<std::pair<std::string, std::string>> env = {
      {"PIXTERS_SYSTEM_CONF", sys.string()}, {"XDG_CONFIG_HOME", (d.path() / "home").string()}};
  const auto dump = (d.path() / "s.json").string();
  auto r = test::run_pixters({"--headless", "--data-dir", data, "--frames", "5", "--window",
                              "320x180", "--set", "play_minutes=5", "--dump-state", dump},
                             env);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("pixters.conf: read " + sys.string() + ", " +
                          (d.path() / "home" / "pixters" / "pixters.conf").string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("allow_quit = \"nope\" is not usable (expected true or false); using "
                          "\"true\" (the default)"),
            std::string::npos)
      << r.output;
  json s = json::parse(test::read_file(dump));
  EXPECT_EQ(s["parents"]["window"]["value"], "320x180");
  EXPECT_EQ(s["parents"]["window"]["from"], "command line");
  EXPECT_EQ(s["parents"]["play_minutes"]["value"], "5");
  EXPECT_EQ(s["parents"]["music"]["from"], (d.path() / "home" / "pixters" / "pixters.conf").string());
  EXPECT_EQ(s["parents"]["sound"]["from"], sys.string());
  EXPECT_EQ(s["game_state"]["display_w"], 320);
  EXPECT_EQ(s["settings"]["sound"], 0);
  EXPECT_EQ(s["settings"]["music"], 1);
  EXPECT_EQ(s["settings"]["lang"], "en");

  // The child's settings.json holds from now on, whatever the files say.
  test::write_file(sys, "sound = true\nlanguage = de\n");
  r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data, "--frames", "5",
                         "--dump-state", dump},
                        env);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  s = json::parse(test::read_file(dump));
  EXPECT_EQ(s["parents"]["sound"]["value"], "true");
  EXPECT_EQ(s["settings"]["sound"], 0);
  EXPECT_EQ(s["settings"]["lang"], "en");
  EXPECT_EQ(s["game_state"]["run_count"], 2);
}

}  // namespace
}  // namespace px
