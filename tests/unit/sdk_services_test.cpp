// The simulated SDKs: analytics lines, ad SDK with its consent manager, asset-copy report,
// cross-promotion.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/services/ad_mediation.hpp"
#include "runtime/services/analytics.hpp"
#include "runtime/services/extensions.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

// Drives the simulated services frame by frame and reads what they leave behind: lines in a log
// file, or messages sent through a poster. posted collects those messages, and since its poster
// points back to it, it has to outlive the service and is declared first. Analytics adds the
// current frame to each report and passes it to a sink, which writes or records it. The other
// services post by frame count or on initialisation, and the tests check that no post is repeated.
struct posted {
  std::vector<nlohmann::json> messages;
  async_poster poster() {
    return [this](nlohmann::json m) { messages.push_back(std::move(m)); };
  }
};

TEST(analytics, writes_one_json_line_per_report_with_frame_name_and_params) {
  test::temp_dir dir;
  auto path = dir.path() / "a.jsonl";
  std::uint64_t frame = 7;
  {
    // The frame is captured by reference and asked for at each report, so the lines carry 7, then
    // 9.
    analytics a(std::make_unique<jsonl_analytics_sink>(path.string()), [&] { return frame; });
    a.report_event("new_session");
    frame = 9;
    // Parameters that parse as JSON are embedded as an object. The broken text after this is
    // written as an escaped string, and a report without parameters gets null, so each line
    // remains valid JSON.
    a.report_event("other", R"({"pc_captcha":{"solve":"1"}})");
    a.report_event("other", R"({"a"b":""})");  // the game does not escape; keep the text
  }
  EXPECT_EQ(test::read_file(path),
            "{\"frame\":7,\"name\":\"new_session\",\"params\":null}\n"
            "{\"frame\":9,\"name\":\"other\",\"params\":{\"pc_captcha\":{\"solve\":\"1\"}}}\n"
            "{\"frame\":9,\"name\":\"other\",\"params\":\"{\\\"a\\\"b\\\":\\\"\\\"}\"}\n");
  // A later run appends.
  analytics b(std::make_unique<jsonl_analytics_sink>(path.string()), [] { return 1; });
  b.report_event("session");
  EXPECT_NE(test::read_file(path).find("\"name\":\"session\""), std::string::npos);
}

// The file stays under 1 MiB: the line that would pass it first moves the file to "<name>.1",
// replacing the one before; a later run goes on counting from the file's size.
TEST(analytics, the_file_is_rotated_at_one_mebibyte_keeping_one_previous_file) {
  test::temp_dir dir;
  const auto path = dir.path() / "analytics.jsonl";
  const auto previous = dir.path() / "analytics.jsonl.1";
  // Has to match byte for byte what the sink writes for report x at frame 1, because the sizes
  // below are computed from it.
  const std::string line = "{\"frame\":1,\"name\":\"x\",\"params\":null}\n";
  const std::uintmax_t limit = jsonl_analytics_sink::default_max_bytes;
  // Filled with as many whole lines as fit. At 37 bytes a line, 28339 lines make 1048543 bytes,
  // and one more would pass the 1 MiB limit.
  std::string full;
  while (full.size() + line.size() <= limit) full += line;
  test::write_file(path, full);
  test::write_file(previous, "the one before");
  {
    analytics a(std::make_unique<jsonl_analytics_sink>(path.string()), [] { return 1; });
    a.report_event("x");
    EXPECT_EQ(test::read_file(previous), full) << "a full file moves aside";
    EXPECT_EQ(test::read_file(path), line);
    for (int i = 0; i < 1000; ++i) a.report_event("x");
  }
  // One line from the first report and 1000 from the loop, far too few for another rotation.
  EXPECT_EQ(fs::file_size(path), 1001 * line.size());
  // Two entries, the log and its .1, so no older file has been kept.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  // Two more files' worth: still one previous file, neither over the limit.
  {
    analytics a(std::make_unique<jsonl_analytics_sink>(path.string()), [] { return 1; });
    for (std::uintmax_t i = 0; i < 2 * limit / line.size(); ++i) a.report_event("x");
  }
  EXPECT_LE(fs::file_size(path), limit);
  EXPECT_LE(fs::file_size(previous), limit);
  // The file moves only when the next line would not fit, so the space left over is always less
  // than one line.
  EXPECT_GT(fs::file_size(previous), limit - line.size());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Something that is not a file where the log goes drops the reports, with one line, at once.
TEST(analytics, a_fifo_directory_or_device_in_its_place_drops_the_reports) {
  test::temp_dir dir;
  fs::create_directory(dir.path() / "folder");
  // Opening a pipe for writing normally waits for a reader, so a sink that did not check first
  // would hang here.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero");
  for (const char* name : {"folder", "fifo", "zero"}) {
    jsonl_analytics_sink sink((dir.path() / name).string());
    EXPECT_FALSE(sink.ok()) << name;
    // Writing to a sink that is not ok must return quietly; the checks after the loop show that
    // pipe and folder are still what they were.
    sink.write({1, "x", std::nullopt});
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

TEST(analytics, the_recorder_keeps_reports_in_order) {
  auto rec = std::make_unique<analytics_recorder>();
  // Taken before the recorder is moved into the analytics object, which owns it from then on; the
  // pointer is valid only while that object lives.
  auto* r = rec.get();
  analytics a(std::move(rec), [] { return 3; });
  a.report_event("first", R"({"session":""})");
  a.report_event("session");
  auto got = r->records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "first");
  // The recorder keeps the parameters as the text it was given, and no value at all when there
  // were none.
  EXPECT_EQ(*got[0].params, R"({"session":""})");
  EXPECT_FALSE(got[1].params.has_value());
  EXPECT_EQ(got[1].frame, 3u);
}

TEST(ad_mediation, app_keys_are_nine_lower_case_hex_characters) {
  EXPECT_TRUE(valid_ads_app_key("3f9a1c07e"));
  // In order: one character short, one too many, upper case, a letter beyond f, and empty.
  for (const char* bad : {"3f9a1c07", "3f9a1c07e0", "3F9A1C07E", "3f9a1c07g", ""})
    EXPECT_FALSE(valid_ads_app_key(bad)) << bad;
  nlohmann::json config = {{"ads_app_key_ios", "111111111"}, {"ads_app_key_other", "222222222"}};
  EXPECT_EQ(ads_app_key(config, true), "111111111");
  EXPECT_EQ(ads_app_key(config, false), "222222222");
}

TEST(ad_mediation, consent_manager_asks_as_configured_once_the_sdk_runs) {
  nlohmann::json config = {{"cmp_ask_age_gate", true},
                           {"cmp_age_gate_frames", 3},
                           {"cmp_consent_get", true},
                           {"cmp_consent_get_frames", 1},
                           {"cmp_consent_value", 2}};
  posted p;
  ad_mediation_sdk sdk(consent_manager_config::from_config(config), p.poster());
  sdk.frame();
  EXPECT_TRUE(p.messages.empty()) << "nothing before initialisation";
  EXPECT_FALSE(sdk.init("BADKEY", 0));
  // A refused key does not block a later good one, and these frames do not count towards the
  // delays set above.
  for (int i = 0; i < 5; ++i) sdk.frame();
  EXPECT_TRUE(p.messages.empty()) << "a bad key leaves the SDK off";

  ASSERT_TRUE(sdk.init("3f9a1c07e", 0));
  sdk.frame();
  ASSERT_EQ(p.messages.size(), 1u);
  // Consent comes first because its delay is 1 frame against 3, although the age gate is listed
  // first in the configuration.
  EXPECT_EQ(p.messages[0], (nlohmann::json{{"type", "cmp"}, {"action", "consent_get"}}));
  // With the frame above this makes three since the SDK started, which is when the age gate is
  // due.
  sdk.frame();
  sdk.frame();
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[1], (nlohmann::json{{"type", "cmp"}, {"action", "age_gate"}}));
  for (int i = 0; i < 100; ++i) sdk.frame();
  EXPECT_EQ(p.messages.size(), 2u) << "each request once per run";
  // The configured number 2 is handed back as text.
  EXPECT_EQ(sdk.consent_value(), "2");
  sdk.set_user_age(14);
  EXPECT_EQ(sdk.user_age(), 14);

  posted quiet;
  ad_mediation_sdk off(consent_manager_config::from_config(
                           {{"cmp_ask_age_gate", false}, {"cmp_consent_get", false}}),
                       quiet.poster());
  // The key is good, so the silence that follows comes from the two requests being switched off.
  off.init("3f9a1c07e", 0);
  for (int i = 0; i < 200; ++i) off.frame();
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(asset_copy_report, once_on_phones_after_its_frames_never_on_desktops) {
  struct row {
    bool phone;
    int frames;
    int expect_at;  // frame of the post, 0 = never
  };
  // A delay of 0 posts on the first frame, a negative one never posts, and a desktop never posts
  // whatever its delay.
  const row rows[] = {{true, 60, 60}, {true, 0, 1}, {true, -1, 0}, {false, 60, 0}};
  for (const auto& r : rows) {
    posted p;
    asset_copy_report report(r.phone, r.frames, p.poster());
    int at = 0;
    // Runs well past frame 60 so that a second post would show in the count.
    for (int f = 1; f <= 200; ++f) {
      report.frame();
      if (!p.messages.empty() && at == 0) at = f;
    }
    EXPECT_EQ(at, r.expect_at) << r.phone << " " << r.frames;
    EXPECT_LE(p.messages.size(), 1u);
    if (!p.messages.empty()) {
      EXPECT_EQ(p.messages[0], (nlohmann::json{{"id", "assets_copy"}}));
    }
  }
}

TEST(cross_promotion, initialising_posts_its_readiness_once) {
  posted p;
  cross_promotion promo(p.poster());
  promo.init(0);
  // The second call must not post again, which is why exactly one message is expected.
  promo.init(0);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0]["id"], "SPromo");
}

}  // namespace
}  // namespace px
