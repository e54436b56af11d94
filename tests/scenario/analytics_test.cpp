// What the game reports, as the analytics SDK receives it: golden logs of scripted runs, and the
// session metrics a later run carries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_harness.hpp"
#include "golden.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Runs the game with a fixed seed, window, language and no network, so that its reports can be
// compared between runs. The data folder depends only on the temporary directory: two launches
// with the same one share their saved state, while the log path is chosen per launch.
test::run_result launch(const test::temp_dir& d, const std::filesystem::path& log,
                        std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--window", "64x36", "--seed", "1",
                                   "--data-dir", (d.path() / "data").string(),
                                   "--analytics-log", log.string(),
                                   "--device-lang", "de", "--network", "off"};
  args.insert(args.end(), more.begin(), more.end());
  return test::run_pixters(args);
}

TEST(analytics, a_first_launch_reports_as_the_golden_log_says) {
  test::temp_dir d;
  const auto log = d.path() / "first.jsonl";
  const auto r = launch(d, log, {"--frames", "700"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  test::expect_golden(test::read_file(log), "first_launch.jsonl");
}

TEST(analytics, the_seventh_run_counts_itself_and_seen_screens_are_not_discovered_again) {
  test::temp_dir d;
  std::string error;
  // Must be saved before the first launch. The stored count of 6 makes that launch report run 7,
  // and the one after it run 8.
  ASSERT_TRUE(test::game_store().save(d.path() / "data" / "setting.json",
                                      json{{"lang", "en"}, {"pixt_intro", 0}, {"run", 6}}, error))
      << error;
  const auto first = d.path() / "a.jsonl";
  ASSERT_EQ(launch(d, first, {"--frames", "200"}).exit_code, 0);
  const auto second = d.path() / "b.jsonl";
  // Same save area, separate log: this launch starts from what the first one stored, which is why
  // its count goes up and its screens are no longer new.
  ASSERT_EQ(launch(d, second, {"--frames", "200"}).exit_code, 0);

  // The log holds one JSON object per line, in the order reported; a line that does not parse
  // throws and fails the test.
  auto events = [](const std::filesystem::path& f) {
    std::vector<json> out;
    for (const auto& line : test::lines_of(test::read_file(f))) out.push_back(json::parse(line));
    return out;
  };
  const auto a = events(first), b = events(second);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0]["name"], "session_numb");
  // The run number is the key of the parameter, and its value stays empty.
  EXPECT_EQ(a[0]["params"], (json{{"7", ""}}));
  EXPECT_EQ(b[0]["params"], (json{{"8", ""}}));
  auto count = [](const std::vector<json>& list, const char* name) {
    return std::count_if(list.begin(), list.end(), [&](const json& e) { return e["name"] == name; });
  };
  EXPECT_EQ(count(a, "discovered"), 2) << "start and menu, new to this device";
  EXPECT_EQ(count(b, "discovered"), 0);
  EXPECT_EQ(count(a, "first"), 0) << "no first-run copies after the first run";
}

}  // namespace
}  // namespace px
