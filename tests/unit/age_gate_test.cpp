// The age gate's year list motion and the simulated consent manager's memory on the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/agegate/age_list_motion.hpp"
#include "runtime/services/ad_mediation.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Drives two parts of the age question with no screen. The list tests set up an age_list_motion,
// press and release it as a finger would, then step it until its speed is 0. A row is 80 units of
// offset, so a list at rest on row r has offset 80 * r and age r. The consent tests run the ad SDK
// with a poster that stores its messages and look for the age_gate request among them; a state
// file in a temporary folder is all that one run hands to the next.
age_list_motion list_on(int row, int total = 120) {
  age_list_motion m;
  m.total_years = total;
  m.place(row);
  return m;
}

// Runs the glide out; false if it never stops.
bool settle(age_list_motion& m) {
  // The limit turns a glide that never ends into a failed assertion instead of a hung test. The
  // step comes before the speed check, so a list let go at speed 0 between two rows still gets a
  // step in which to start its glide.
  for (int i = 0; i < 1000; ++i) {
    m.step(0, 0);
    if (m.scroll_speed == 0) return true;
  }
  return false;
}

// A drag let go while moving at this speed.
void fling(age_list_motion& m, int speed) {
  m.press(0, 0);
  // Both fields are set between press and release, so release sees exactly this speed whatever
  // press left in them.
  m.scroll = true;
  m.scroll_speed = speed;
  m.release(0);
}

TEST(age_list_motion, a_fling_past_either_end_stops_on_that_row) {
  struct row {
    int from, speed, rests_on;
  };
  for (const row r :
       {row{2, -90, 0}, row{118, 90, 120}, row{0, -200, 0}, row{120, 60, 120}, row{5, -40, 0}}) {
    auto m = list_on(r.from);
    fling(m, r.speed);
    ASSERT_TRUE(settle(m));
    EXPECT_EQ(m.offset, 80 * r.rests_on) << r.from << " at " << r.speed;
    EXPECT_EQ(m.age, r.rests_on);
  }
}

TEST(age_list_motion, every_release_comes_to_rest_exactly_on_a_row) {
  for (const int start : {3200, 3217, 3263, 3279}) {
    // From -90 in steps of 7 the speeds pass through -6 and 1 and end at 85, so 0 is not among
    // them; the case after the loops covers it.
    for (int speed = -90; speed <= 90; speed += 7) {
      auto m = list_on(0);
      m.offset = start;
      fling(m, speed);
      ASSERT_TRUE(settle(m));
      EXPECT_EQ(m.offset % 80, 0) << start << " at " << speed;
      EXPECT_EQ(m.age * 80, m.offset);
    }
  }
  // Exactly between two rows, let go at rest: the lower-numbered row.
  auto m = list_on(0);
  m.offset = 40 * 80 + 40;
  fling(m, 0);
  ASSERT_TRUE(settle(m));
  EXPECT_EQ(m.age, 40);
}

TEST(age_list_motion, a_tap_glides_the_tapped_row_to_the_centre) {
  struct row {
    int rel_y, rows;
  };
  // A tap picks the row whose centre is nearest: 119 is 39 from the row at 80 and moves one row,
  // from offset 4800 to 4880, while 39 still belongs to the centre row.
  for (const row r :
       {row{80, 1}, row{119, 1}, row{-80, -1}, row{160, 2}, row{39, 0}, row{-39, 0}, row{0, 0}}) {
    auto m = list_on(60);
    m.press(0, r.rel_y);
    // The pointer stays where it was pressed, so the release counts as a tap and not a drag.
    m.step(0, r.rel_y);
    m.release(r.rel_y);
    ASSERT_TRUE(settle(m));
    EXPECT_EQ(m.offset, 80 * (60 + r.rows)) << "tap at " << r.rel_y;
  }
}

// ---- The consent manager ----

struct posted {
  std::vector<json> messages;
  async_poster poster() {
    // The callback keeps a pointer to this object, so a posted must outlive the SDK that holds its
    // poster; run_asks declares it first for that reason.
    return [this](json m) { messages.push_back(std::move(m)); };
  }
  bool asked_age() const {
    for (const auto& m : messages)
      if (m.value("action", "") == "age_gate") return true;
    return false;
  }
};

// One run of the SDK on this device: whether it asked for the gate; answers with an age if told.
bool run_asks(const json& config, const fs::path& state, bool answer) {
  posted p;
  ad_mediation_sdk sdk(consent_manager_config::from_config(config), p.poster(), state);
  EXPECT_TRUE(sdk.init("3f9a1c07e", 0));
  // The callers set cmp_age_gate_frames to 1, so five frames are enough for the request to be
  // posted before the answer is given.
  for (int i = 0; i < 5; ++i) sdk.frame();
  if (answer) sdk.set_user_age(30);
  return p.asked_age();
}

TEST(ad_mediation, the_consent_manager_asks_again_on_the_device_as_its_mode_says) {
  struct row {
    json config;
    bool first, again_after_answer, again_unanswered;
  };
  const row rows[] = {
      {{}, true, false, true},  // until an age is given
      {{{"cmp_age_gate_mode", "until_answered"}}, true, false, true},
      {{{"cmp_age_gate_mode", "always"}}, true, true, true},
      {{{"cmp_age_gate_mode", "once"}}, true, false, false},
      {{{"cmp_age_gate_mode", "never"}}, false, false, false},
      {{{"cmp_ask_age_gate", false}, {"cmp_age_gate_mode", "always"}}, false, false, false},
      {{{"cmp_age_gate_mode", "sometimes"}}, true, false, true},  // unknown: the default
  };
  for (const auto& r : rows) {
    for (const bool answer : {true, false}) {
      test::temp_dir d;
      json config = r.config;
      // A row with empty braces holds a null json, which this assignment turns into an object.
      config["cmp_age_gate_frames"] = 1;
      const auto state = d.path() / "cmp_state.json";
      EXPECT_EQ(run_asks(config, state, answer), r.first) << r.config.dump();
      // The second run never answers, so its result depends only on the mode and on what the first
      // run left in the state file.
      EXPECT_EQ(run_asks(config, state, false), answer ? r.again_after_answer : r.again_unanswered)
          << r.config.dump() << (answer ? " answered" : " unanswered");
    }
  }
}

TEST(ad_mediation, the_age_gate_is_asked_only_where_ads_are_shown_unless_parents_or_config_say) {
  struct row {
    json config;
    bool phone;
    const char* parents;
    bool asks;
  } rows[] = {
      {json::object(), false, "auto", false},  // the desktop shows no ads
      {json::object(), true, "auto", true},
      {json::object(), false, "always", true},
      {json::object(), true, "never", false},
      {{{"cmp_ask_age_gate", true}}, false, "auto", true},  // forced (tests)
      {{{"cmp_ask_age_gate", true}}, false, "never", true},
      {{{"cmp_ask_age_gate", false}}, true, "always", false},
  };
  // The rows fix the precedence: cmp_ask_age_gate in the config beats the parents' setting, which
  // beats the platform's default.
  for (const row& r : rows) {
    const auto cmp = consent_for_platform(consent_manager_config::from_config(r.config), r.config,
                                          r.phone, r.parents);
    EXPECT_EQ(cmp.age_gate != age_gate_mode::never, r.asks)
        << r.config.dump() << (r.phone ? " phone " : " desktop ") << r.parents;
  }
}

TEST(ad_mediation, a_damaged_memory_asks_again_and_stays_as_it_was_until_an_age_is_given) {
  test::temp_dir d;
  const auto state = d.path() / "cmp_state.json";
  test::write_file(state, "{\"age_given\": tru");
  const json config = {{"cmp_age_gate_frames", 1}, {"cmp_age_gate_mode", "until_answered"}};
  EXPECT_TRUE(run_asks(config, state, false));
  // An unanswered run must leave the damaged file byte for byte as it was; only the answered run
  // after it replaces the contents, which is why the third run no longer asks.
  EXPECT_EQ(test::read_file(state), "{\"age_given\": tru");
  EXPECT_TRUE(run_asks(config, state, true));
  EXPECT_FALSE(run_asks(config, state, false));
}

}  // namespace
}  // namespace px
