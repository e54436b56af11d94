// The age gate: a grown-up picks a birth year on the way into the menu; the age goes to the ad
// SDK and analytics, and the consent manager of the device is not asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/agegate/age_input_link.hpp"
#include "game/agegate/age_input_list.hpp"
#include "game/agegate/age_input_window.hpp"
#include "game/audio/fsnd.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double cx = 512, cy = 287;  // the panel and the list
constexpr double ok_x = cx + 85, cancel_x = cx - 85, buttons_y = cy + 155;
constexpr double confirm_y = cy + 140;

test::game_setup gate_setup(const test::temp_dir& d, const std::string& events = "events.jsonl") {
  auto s = test::menu_setup(d.path() / "data");
  s.window = test::full_window;
  s.analytics_log = d.path() / events;
  return s;
}

// The consent manager asks at once after the SDK starts, on the desktop too.
fs::path quick_consent_config(const test::temp_dir& d) {
  std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
  json config = json::parse(in);
  config["cmp_ask_age_gate"] = true;
  config["cmp_age_gate_frames"] = 1;
  config["cmp_consent_get_frames"] = 1;
  const auto file = d.path() / "config.json";
  test::write_file(file, config.dump());
  return file;
}

// The consent manager has asked: the next menu entry detours to the gate.
age_input_window* open_gate(test::game_harness& run) {
  run.set_state("show_age_window", 1);
  run.w().goto_screen(rm_menu);
  if (run.run_until_screen("age_input", 10) < 0) return nullptr;
  return run.first<age_input_window>();
}

age_input_list* settled_list(test::game_harness& run) {
  run.run_until(
      [&] {
        auto* l = run.first<age_input_list>();
        return !l || (l->m.scroll_speed == 0 && !l->m.md);
      },
      300);
  return run.first<age_input_list>();
}

std::vector<json> ads_counter(const test::game_harness& run) {
  std::vector<json> out;
  for (const auto& e : run.analytics())
    if (e["name"] == "ads_counter") out.push_back(e["params"]);
  return out;
}

// Whether the named built-in sound plays, and whether it is paused; null when it does not play.
json music_paused(const test::game_harness& run, const std::string& name) {
  for (const auto& s : run.state_at("sound.playing"))
    if (s.value("name", "") == name) return s["paused"];
  return nullptr;
}

TEST(age_gate, the_first_list_waits_off_the_dash_row_and_reopens_on_the_chosen_year) {
  test::temp_dir d;
  test::game_harness run(gate_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  auto* panel = open_gate(run);
  ASSERT_NE(panel, nullptr);
  const int year = panel->year;
  EXPECT_EQ(ads_counter(run), (std::vector<json>{{{"age_gate", "age_request"}}}));

  run.tap(cx, cy);
  auto* list = settled_list(run);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->first_choose, 1);
  EXPECT_EQ(list->m.total_years, 121);
  EXPECT_EQ(list->row_text(list->m.age), "----");
  run.frames(5);
  run.tap(ok_x, buttons_y);
  ASSERT_EQ(run.first<age_input_list>(), list) << "OK does nothing on ----";
  EXPECT_EQ(panel->start, 1);

  // The row after "----" is age 14, the one before it 13.
  run.tap(cx, cy + 80);
  list = settled_list(run);
  EXPECT_EQ(list->m.age, 15);
  EXPECT_EQ(list->row_text(15), std::to_string(year - 14));
  EXPECT_EQ(list->centre_age(), 14);
  run.tap(cx, cy - 80);
  list = settled_list(run);
  EXPECT_EQ(list->m.age, 14);
  run.tap(cx, cy - 80);
  list = settled_list(run);
  EXPECT_EQ(list->m.age, 13);
  EXPECT_EQ(list->centre_age(), 13);
  EXPECT_EQ(list->row_text(13), std::to_string(year - 13));
  run.tap(ok_x, buttons_y);
  EXPECT_EQ(run.first<age_input_list>(), nullptr);
  EXPECT_EQ(panel->start, 0);
  EXPECT_EQ(panel->age, 13);

  // Reopened: on the chosen year, no "----", the row is the age itself.
  run.tap(cx, cy);
  list = settled_list(run);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->first_choose, 0);
  EXPECT_EQ(list->m.total_years, 120);
  EXPECT_EQ(list->m.age, 13);
  EXPECT_EQ(list->row_text(14), std::to_string(year - 14));
  run.frames(5);
  run.tap(cancel_x, buttons_y);
  EXPECT_EQ(run.first<age_input_list>(), nullptr);
  EXPECT_EQ(panel->age, 13) << "Cancel changes nothing";
}

TEST(age_gate, a_drag_glides_onto_a_row_and_the_privacy_link_reports_each_press) {
  test::temp_dir d;
  test::game_harness run(gate_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NE(open_gate(run), nullptr);
  run.tap(cx, cy);
  ASSERT_NE(run.first<age_input_list>(), nullptr);
  run.press_down(cx, cy + 60);
  run.frames(1);
  for (int k = 1; k <= 4; ++k) {
    run.move_to(cx, cy + 60 - 25 * k);
    run.frames(1);
  }
  EXPECT_TRUE(run.first<age_input_list>()->m.scroll);
  run.release();
  auto* list = settled_list(run);
  EXPECT_EQ(list->m.offset % 80, 0);
  EXPECT_GT(list->m.age, 15) << "an upward fling shows earlier years";

  // Held down for a while, one report; a second press, another.
  auto* link = run.first<age_input_link>();
  ASSERT_NE(link, nullptr);
  run.press_down(link->x, link->y);
  run.frames(10);
  run.release();
  run.frames(1);
  run.tap(link->x, link->y);
  int reports = 0;
  for (const auto& p : ads_counter(run)) reports += p == json{{"age_gate", "policy_link"}};
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(run.state_at("services.opened").size(), 2u);
  EXPECT_EQ(run.screen(), "age_input");
}

TEST(age_gate, confirming_tells_the_sdk_and_analytics_and_the_menu_plays_on) {
  test::temp_dir d;
  auto setup = gate_setup(d);
  setup.prepare = [](test::game_harness& h) { h.set_state("show_age_window", 1); };
  test::game_harness run(setup);
  // The very first menu entry detours; its greeting waits for the menu that stays.
  ASSERT_GE(run.run_until_screen("age_input", 900), 0);
  struct row {
    int age;
    const char* adult;
  };
  for (const row r : {row{13, "0"}, row{14, "1"}}) {
    auto* panel = r.age == 13 ? run.first<age_input_window>() : open_gate(run);
    ASSERT_NE(panel, nullptr);
    if (r.age == 14) {
      EXPECT_EQ(music_paused(run, "msc_menu"), true);
    }
    run.tap(cx, confirm_y);  // no year yet: the list opens once the button is back up
    ASSERT_GE(run.run_until([&] { return run.first<age_input_list>() != nullptr; }, 20), 0);
    run.w().destroy(*run.first<age_input_list>());
    panel->choose(r.age);
    run.tap(cx, confirm_y);
    ASSERT_GE(run.run_until_screen("menu", 30), 0);
    EXPECT_EQ(run.state_at("services.ads.user_age"), r.age);
    const auto events = ads_counter(run);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2],
              (json{{"age_gate", {{"age_input", std::to_string(r.age)}}}}));
    EXPECT_EQ(events.back(), (json{{"age_gate", {{"adult", r.adult}}}}));
    if (r.age == 13) {
      EXPECT_EQ(run.logged_starting("app_control: no menu controller"), 0);
      run.frames(2);
      ASSERT_NE(run.first<fsnd>(), nullptr) << "the greeting of the first menu entry";
    }
    run.frames(10);
    if (r.age == 14) {
      EXPECT_EQ(music_paused(run, "msc_menu"), false) << "the music plays on";
    }
  }
}

TEST(age_gate, a_voice_line_paused_by_the_gate_waits_and_goes_on_after_it) {
  test::temp_dir d;
  test::game_harness run(gate_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  auto* first = open_gate(run);
  ASSERT_NE(first, nullptr);
  run.w().destroy(*first);
  run.c().sound().resume_all();
  auto* line = snd_lfplay(run.c(), "coloring_info");
  ASSERT_NE(line, nullptr);
  const handle h = line->self();
  run.frames(20);
  auto& panel = run.w().create<age_input_window>(cx, cy, 0);
  const double at = run.c().sound().position(line->sound);
  run.frames(60);
  line = run.w().get_as<fsnd>(h);
  ASSERT_NE(line, nullptr) << "a paused line is waiting, not stalled";
  EXPECT_EQ(run.c().sound().position(line->sound), at);
  panel.choose(30);
  panel.confirm();
  EXPECT_FALSE(run.c().sound().is_paused(line->sound));
  EXPECT_TRUE(run.c().sound().is_playing(line->sound));
}

TEST(age_gate, a_device_that_gave_an_age_is_not_asked_again_and_reports_consent_once) {
  test::temp_dir d;
  const auto config = quick_consent_config(d);
  {
    auto setup = gate_setup(d);
    fs::remove(setup.data_dir / "cmp_state.json");  // a device the consent manager never asked
    setup.config_file = config;
    test::game_harness run(setup);
    ASSERT_TRUE(test::reach_menu(run));
    ASSERT_GE(run.run_until([&] { return run.state_at("game_state.show_age_window") == 1; }, 300),
              0);
    EXPECT_EQ(ads_counter(run), (std::vector<json>{{{"consent", "1"}}}));
    run.w().goto_screen(rm_menu);
    ASSERT_GE(run.run_until_screen("age_input", 10), 0);
    auto* panel = run.first<age_input_window>();
    panel->choose(40);
    panel->confirm();
    ASSERT_GE(run.run_until_screen("menu", 10), 0);
  }
  auto setup = gate_setup(d, "second.jsonl");
  setup.config_file = config;
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  run.frames(200);
  EXPECT_EQ(run.state_at("services.ads.initialised"), true);
  EXPECT_EQ(run.state_at("game_state.show_age_window"), 0);
  EXPECT_TRUE(ads_counter(run).empty()) << "consent reported once per device";
}

// The desktop game shows no ads, so its consent manager never asks; a phone's does.
TEST(age_gate, only_where_ads_are_shown_a_first_launch_meets_the_gate) {
  for (const char* os : {"windows", "linux", "android"}) {
    SCOPED_TRACE(os);
    test::temp_dir d;
    auto setup = gate_setup(d);
    fs::remove(setup.data_dir / "cmp_state.json");  // a device the consent manager never asked
    setup.os = os;
    const bool phone = std::string(os) == "android";
    test::game_harness run(setup);
    if (phone) run.w().post_async({{"id", "assets_copy"}});
    ASSERT_TRUE(test::reach_menu(run));
    const int asked = run.run_until(
        [&] { return run.state_at("game_state.show_age_window") != 0; }, 300);
    EXPECT_EQ(asked >= 0, phone);
    if (run.screen() != "age_input") {
      run.w().goto_screen(rm_menu);  // the next entry to the menu
      run.frames(3);
    }
    EXPECT_EQ(run.screen() == "age_input", phone);
  }
}

// The scripts a grown-up can run by hand: the first launch answers the gate, the second one on
// the same save area does not see it.
TEST(age_gate, the_answering_script_and_a_second_launch_without_the_gate) {
  test::temp_dir d;
  const fs::path scripts = fs::path(PIXTERS_FIXTURES_DIR) / "scripts";
  const auto data = (d.path() / "data").string();
  for (const char* script : {"age_gate_answer.txt", "age_gate_second_launch.txt"}) {
    const auto r = test::run_pixters({"--headless", "--data-dir", data, "--seed", "1", "--network",
                                      "off", "--set", "age_gate=always", "--script",
                                      (scripts / script).string()});
    EXPECT_EQ(r.exit_code, 0) << script << "\n" << r.output;
  }
}

}  // namespace
}  // namespace px
