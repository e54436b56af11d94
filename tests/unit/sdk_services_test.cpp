// The simulated SDKs: analytics lines, ad SDK with its consent manager, asset-copy report,
// cross-promotion.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/services/ad_mediation.hpp"
#include "runtime/services/analytics.hpp"
#include "runtime/services/extensions.hpp"
#include "test_support.hpp"

namespace px {
namespace {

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
    analytics a(std::make_unique<jsonl_analytics_sink>(path.string()), [&] { return frame; });
    a.report_event("new_session");
    frame = 9;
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

TEST(analytics, the_recorder_keeps_reports_in_order) {
  auto rec = std::make_unique<analytics_recorder>();
  auto* r = rec.get();
  analytics a(std::move(rec), [] { return 3; });
  a.report_event("first", R"({"session":""})");
  a.report_event("session");
  auto got = r->records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "first");
  EXPECT_EQ(*got[0].params, R"({"session":""})");
  EXPECT_FALSE(got[1].params.has_value());
  EXPECT_EQ(got[1].frame, 3u);
}

TEST(ad_mediation, app_keys_are_nine_lower_case_hex_characters) {
  EXPECT_TRUE(valid_ads_app_key("3f9a1c07e"));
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
  for (int i = 0; i < 5; ++i) sdk.frame();
  EXPECT_TRUE(p.messages.empty()) << "a bad key leaves the SDK off";

  ASSERT_TRUE(sdk.init("3f9a1c07e", 0));
  sdk.frame();
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0], (nlohmann::json{{"type", "cmp"}, {"action", "consent_get"}}));
  sdk.frame();
  sdk.frame();
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[1], (nlohmann::json{{"type", "cmp"}, {"action", "age_gate"}}));
  for (int i = 0; i < 100; ++i) sdk.frame();
  EXPECT_EQ(p.messages.size(), 2u) << "each request once per run";
  EXPECT_EQ(sdk.consent_value(), "2");
  sdk.set_user_age(14);
  EXPECT_EQ(sdk.user_age(), 14);

  posted quiet;
  ad_mediation_sdk off(consent_manager_config::from_config(
                           {{"cmp_ask_age_gate", false}, {"cmp_consent_get", false}}),
                       quiet.poster());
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
  const row rows[] = {{true, 60, 60}, {true, 0, 1}, {true, -1, 0}, {false, 60, 0}};
  for (const auto& r : rows) {
    posted p;
    asset_copy_report report(r.phone, r.frames, p.poster());
    int at = 0;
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
  promo.init(0);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0]["id"], "SPromo");
}

}  // namespace
}  // namespace px
