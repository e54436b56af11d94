// The command line reaches the outside services of a real run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "test_support.hpp"

namespace px {
namespace {

// Runs the real program headless and checks the services its options reach, through the dumped
// state or the analytics file left on disk. Each run gets fixed arguments followed by the caller's
// own and must exit with 0. Unparsable dump text gives a discarded JSON value instead of an
// exception, so callers that read the state check is_object() first.
nlohmann::json run_and_dump(const std::vector<std::string>& extra, const test::temp_dir& dir) {
  auto dump = dir.path() / "state.json";
  std::vector<std::string> args = {
      "--headless",   "--audio",    "none", "--data-dir", (dir.path() / "data").string(),
      "--dump-state", dump.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = test::run_pixters(args);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  return nlohmann::json::parse(test::read_file(dump), nullptr, false);
}

TEST(services_command_line, os_report_frames_network_and_language_options) {
  struct row {
    std::vector<std::string> args;
    nlohmann::json expect;  // members of the dump's "services"
  };
  // The asset report depends on both system and frame count: android sends it when 11 frames pass
  // a threshold of 10, while a threshold of -1 sends nothing in 20 frames, nor does windows past
  // its threshold.
  const std::vector<row> rows = {
      {{"--os", "android", "--frames", "11", "--asset-report-frames", "10"},
       {{"assets_copy_sent", true}}},
      {{"--os", "ios", "--frames", "9", "--asset-report-frames", "10"},
       {{"assets_copy_sent", false}}},
      {{"--os", "android", "--frames", "20", "--asset-report-frames", "-1"},
       {{"assets_copy_sent", false}}},
      {{"--os", "windows", "--frames", "20", "--asset-report-frames", "10", "--network", "off",
        "--device-lang", "pt"},
       {{"assets_copy_sent", false}, {"network", "off"}, {"device_lang", "pt"}}},
      {{"--frames", "1", "--network", "on"}, {{"network", "on"}}},
  };
  for (const auto& r : rows) {
    // A new directory for each row keeps data stored by one run from influencing the next.
    test::temp_dir dir;
    auto state = run_and_dump(r.args, dir);
    ASSERT_TRUE(state.is_object());
    for (const auto& [key, value] : r.expect.items()) {
      // The message reads args[1] and args[3], so every row needs at least four arguments.
      EXPECT_EQ(state["services"][key], value) << key << " with " << r.args[1] << " " << r.args[3];
    }
  }
}

TEST(services_command_line, analytics_go_to_the_named_file_or_the_save_area) {
  test::temp_dir dir;
  auto log = dir.path() / "events.jsonl";
  run_and_dump({"--frames", "1", "--analytics-log", log.string()}, dir);
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "analytics.jsonl"));
  // The second run uses its own directory, so the default log found there cannot stem from the
  // first.
  test::temp_dir other;
  run_and_dump({"--frames", "1"}, other);
  EXPECT_TRUE(std::filesystem::exists(other.path() / "data" / "analytics.jsonl"));
}

}  // namespace
}  // namespace px
