// Start-up: the settings it loads and saves, the persistent entities, the waits and routing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>

#include "game/content/catalogue.hpp"
#include "game/app/SPromo.hpp"
#include "game/core/app_control.hpp"
#include "game/audio/bg.hpp"
#include "game/app/game.hpp"
#include "game/core/mtPool.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "game/core/start.hpp"
#include "game/metrics/metric_control.hpp"
#include "game/agegate/age_input_controller.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// The built game on this save area, in a tiny window.
test::game_setup launch_setup(const test::temp_dir& d, const std::string& os = "windows") {
  test::game_setup s;
  s.data_dir = d.path();
  s.os = os;
  // German offline: a first run waits on the language screen, under the start-language dialog.
  s.device_lang = "de";
  s.network = "off";
  return s;
}

json stored_settings(const test::temp_dir& d) {
  auto m = test::game_store().load(d.path() / "setting.json");
  return m ? *m : json();
}

void store_settings(const test::temp_dir& d, const json& m) {
  std::string error;
  ASSERT_TRUE(test::game_store().save(d.path() / "setting.json", m, error)) << error;
}

TEST(startup, first_launch_writes_the_defaults_and_asks_for_a_language) {
  test::temp_dir d;
  {
    test::game_harness run(launch_setup(d));
    ASSERT_TRUE(run.ok()) << run.error();
    run.frames(5);
    EXPECT_EQ(run.screen(), "langSel");
    EXPECT_EQ(run.state_at("game_state.run_count"), 1);
    EXPECT_EQ(run.state_at("game_state.current_mod"), "XX");
  }
  json s = stored_settings(d);
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["music"], 1);
  EXPECT_EQ(s["sound"], 1);
  EXPECT_EQ(s["lang"], "XX");
  EXPECT_EQ(s["run"], 1);
  EXPECT_EQ(s["last_scene"], 0);
  EXPECT_EQ(s["pixt_intro"], 1);
  EXPECT_EQ(s["colors"], json(std::vector<std::string>(36, "1")));
  EXPECT_EQ(s["pixters"].size(), 39u);
  EXPECT_EQ(s["scenarios"], (json{{"sc_dogs", 0}, {"sc_hamster", 0}}));
  for (const auto& name : alive_col_list()) {
    EXPECT_EQ(s["completed"][name], 0) << name;
    EXPECT_EQ(s["alive_new"][name], 0) << name;
    if (!is_story(name)) {
      EXPECT_EQ(s["pixters"][name], 1) << name;
    }
  }
}

TEST(startup, every_launch_counts_once_though_settings_load_twice) {
  test::temp_dir d;
  for (int launch_no = 1; launch_no <= 5; ++launch_no) {
    test::game_harness run(launch_setup(d));
    // Both loads have happened by now (the desktop build creates its objects at once).
    EXPECT_EQ(run.c().setting_loads, 2);
    EXPECT_EQ(run.state_at("game_state.run_count"), launch_no);
    run.frames(3);
    EXPECT_EQ(run.state_at("game_state.run_count"), launch_no);
  }
  EXPECT_EQ(stored_settings(d)["run"], 5);
}

// The repeat load of start-up finds the file as the first load left it and writes nothing.
TEST(startup, settings_are_written_once_per_launch) {
  test::temp_dir d;
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "existing file" : "first launch");
    test::game_harness run(launch_setup(d));
    const auto file = d.path() / "setting.json";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    get_setting(run.c());  // a third pass: the file is complete and current
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Every write replaces the file (a new inode).
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(run.c().setting_loads, 3);
  }
  EXPECT_EQ(stored_settings(d)["run"], 2);
}

// Only phones play the start animation; the desktop routes before it could show.
TEST(startup, the_start_animation_is_loaded_only_where_it_plays) {
  for (const char* os : {"windows", "linux", "android", "ios"}) {
    SCOPED_TRACE(os);
    test::temp_dir d;
    test::game_harness run(launch_setup(d, os));
    const bool phone = std::string(os) == "android" || std::string(os) == "ios";
    auto* s = run.first<start>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite_index != no_sprite, phone);
    if (phone) {
      EXPECT_EQ(s->animation_frames(), run.gfx().sprite_frames(s->sprite_index));
    }
  }
}

// The release of the swap screen comes before the background looks for its picture, so the
// picture the swap screen loads is the one the next screen shows: decoded once.
TEST(startup, the_background_is_loaded_once_on_the_way_to_the_first_screen) {
  test::temp_dir d;
  test::game_harness run(launch_setup(d));
  run.frames(1);
  ASSERT_EQ(run.screen(), "swap");
  const int on_swap = run.first<bg>()->spr;
  EXPECT_TRUE(run.gfx().sprite_exists(on_swap));
  run.frames(1);
  ASSERT_EQ(run.screen(), "langSel");
  EXPECT_EQ(run.first<bg>()->spr, on_swap);
  EXPECT_TRUE(run.gfx().sprite_exists(on_swap));
}

TEST(startup, an_older_file_is_completed_and_keeps_its_values) {
  test::temp_dir d;
  json colors = json::array({"0", "fox"});
  for (int i = 2; i < 40; ++i) colors.push_back("1");  // longer than today's palette
  store_settings(d, {{"lang", "en"},
                     {"run", 7},
                     {"pixt_intro", 0},
                     {"last_scene", 12},
                     {"colors", colors},
                     {"pixters", {{"fox", 0}, {"gone_scene", 1}}},
                     {"alive_new", {{"fox", 0}}},
                     {"completed", {{"fox", 1}}}});
  {
    test::game_harness run(launch_setup(d));
    EXPECT_EQ(run.state_at("game_state.scene_n"), 12);
    EXPECT_EQ(run.state_at("game_state.current_mod"), "en");
  }
  json s = stored_settings(d);
  EXPECT_EQ(s["run"], 8);
  EXPECT_EQ(s["music"], 1);
  EXPECT_EQ(s["colors"], colors);
  EXPECT_EQ(s["pixters"]["fox"], 0);
  EXPECT_EQ(s["pixters"]["gone_scene"], 1);  // names no longer listed stay untouched
  EXPECT_EQ(s["pixters"]["seal"], 1);
  EXPECT_EQ(s["completed"]["fox"], 1);
  EXPECT_EQ(s["completed"]["seal"], 0);
  // A table that existed marks scenes it lacks as new.
  EXPECT_EQ(s["alive_new"]["fox"], 0);
  EXPECT_EQ(s["alive_new"]["seal"], 1);
  EXPECT_EQ(s["alive_new"]["sc_dogs"], 1);
}

TEST(startup, short_mistyped_or_damaged_files_are_repaired) {
  test::temp_dir d;
  // No "alive_new" at all: every scene counts as known.
  store_settings(d, {{"colors", {"0"}}, {"music", "loud"}, {"scenarios", 5}, {"run", 2}});
  {
    test::game_harness run(launch_setup(d));
    EXPECT_EQ(run.state_at("game_state.music"), 1);
  }
  json s = stored_settings(d);
  ASSERT_EQ(s["colors"].size(), 36u);
  EXPECT_EQ(s["colors"][0], "0");
  EXPECT_EQ(s["colors"][35], "1");
  EXPECT_EQ(s["music"], 1);
  EXPECT_EQ(s["scenarios"], (json{{"sc_dogs", 0}, {"sc_hamster", 0}}));
  EXPECT_EQ(s["alive_new"]["seal"], 0);
  EXPECT_EQ(s["run"], 3);

  // An edited file fails its check and gives the defaults.
  auto text = test::read_file(d.path() / "setting.json");
  text.replace(text.find("\"run\": 3"), 8, "\"run\": 9");
  test::write_file(d.path() / "setting.json", text);
  test::game_harness run(launch_setup(d));
  EXPECT_EQ(run.state_at("game_state.run_count"), 1);
  EXPECT_EQ(run.state_at("game_state.current_mod"), "XX");
  EXPECT_GE(run.logged_starting("settings: MAC check failed"), 1);
}

// A config.json that is damaged or has no usable key must not cost the child's progress: the
// game plays on defaults and every file of the save area stays as it was.
TEST(startup, a_config_without_a_valid_key_writes_nothing_over_the_childs_files) {
  const std::string configs[] = {"not json {", R"({"settings_mac_key": 12})",
                                 R"({"settings_mac_key": "00ff"})",
                                 "{\"a\":" + std::string(100000, '[')};
  for (const std::string& config : configs) {
    test::temp_dir d;
    const fs::path data = d.path() / "data";
    std::string error;
    ASSERT_TRUE(test::game_store().save(data / "setting.json",
                                        {{"lang", "en"},
                                         {"run", 4},
                                         {"colors", {"0", "fox"}},
                                         {"completed", {{"fox", 1}}}},
                                        error));
    ASSERT_TRUE(test::game_store().save(data / "saves" / "fox.map", {{"2", 3490034}}, error));
    test::write_file(data / "save_fox.png", "the finished picture");
    std::map<fs::path, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(data))
      if (e.is_regular_file()) before[e.path()] = test::read_file(e.path());

    test::write_file(d.path() / "config.json", config);
    test::write_file(d.path() / "s.txt",
                     "frames 5\nopen-scene fox\nframes 60\nexpect screen coloring\n"
                     "tap 300 300\ntap 500 300\nframes 90\nquit\n");
    auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data.string(),
                                "--config", (d.path() / "config.json").string(), "--script",
                                (d.path() / "s.txt").string()});
    EXPECT_EQ(r.exit_code, 0) << config.substr(0, 40) << "\n" << r.output;
    EXPECT_NE(r.output.find("no valid \"settings_mac_key\""), std::string::npos) << r.output;
    for (const auto& [file, bytes] : before) EXPECT_EQ(test::read_file(file), bytes) << file;
    for (const auto& e : fs::recursive_directory_iterator(data))
      EXPECT_EQ(e.path().string().find(".damaged"), std::string::npos) << e.path();
  }
}

// A save area that cannot be made (or is a file, or cannot be written) does not stop the game:
// it plays with nothing saved anywhere, not even in the working folder, and says so once in
// the log and with a toast.
TEST(startup, without_a_usable_save_area_the_game_plays_and_saves_nothing) {
  test::temp_dir d;
  test::write_file(d.path() / "blocker", "a file where a folder would have to go");
  test::write_file(d.path() / "s.txt",
                   "set settings.lang \"en\"\nset settings.pixt_intro 0\nframes 5\n"
                   "open-scene fox\nuntil-screen coloring\nframes 30\n"
                   "set game_state.draw_col 3490034\ntap 300 300\ntap 380 354\ntap 450 400\n"
                   "frames 90\ndump " +
                       (d.path() / "state.json").string() + "\nquit\n");
  const auto cwd = fs::current_path();
  const char* kept[] = {"setting.json", "saves", "save_fox.png", "metric.ini", "analytics.jsonl",
                        "cmp_state.json", "consent_info", "packs"};
  std::map<std::string, bool> there;
  for (const char* name : kept) there[name] = fs::exists(cwd / name);
  for (const fs::path& data : {d.path() / "blocker" / "pixters", d.path() / "blocker"}) {
    auto r = test::run_pixters({"--headless", "--window", "64x36", "--data-dir", data.string(),
                                "--network", "off", "--script", (d.path() / "s.txt").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    int said = 0, toasts = 0;
    for (std::size_t at = 0; (at = r.output.find("save area: ", at)) != std::string::npos; ++at)
      ++said;
    for (std::size_t at = 0; (at = r.output.find("toast: Nothing will be saved", at)) !=
                             std::string::npos;
         ++at)
      ++toasts;
    EXPECT_EQ(said, 1) << r.output;
    EXPECT_EQ(toasts, 1) << r.output;
    EXPECT_NE(r.output.find("playing without saving anything"), std::string::npos);
    const auto state = json::parse(test::read_file(d.path() / "state.json"));
    EXPECT_EQ(state["screen"], "coloring");
    EXPECT_EQ(state["services"]["toasts"],
              json::array({"Nothing will be saved: no folder to keep the game in"}));
    EXPECT_GT(state["entities"]["paint_scene"][0]["scene_hit_cnt"].get<int>(), 0) << "it played";
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(d.path()))
      files.push_back(e.path().lexically_relative(d.path()).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"blocker", "s.txt", "state.json"}));
    for (const char* name : kept) EXPECT_EQ(fs::exists(cwd / name), there[name]) << name;
  }
}

// A settings file that fails its check is kept beside the new one for a parent to recover.
TEST(startup, a_damaged_settings_file_is_kept_aside) {
  test::temp_dir d;
  test::write_file(d.path() / "setting.json", "PXMAP1 not quite");
  {
    test::game_harness run(launch_setup(d));
    ASSERT_TRUE(run.ok()) << run.error();
  }
  EXPECT_EQ(test::read_file(d.path() / "setting.json.damaged-1"), "PXMAP1 not quite");
  EXPECT_EQ(stored_settings(d)["run"], 1);
}

TEST(startup, routes_by_language_pack_and_introduction) {
  struct row {
    const char* lang;
    int pixt_intro;
    const char* pack_answer;  // nullptr: no check expected
    const char* screen;
    int update_lang;
  };
  const row rows[] = {
      {"XX", 0, nullptr, "langSel", 0},
      {"en", 1, nullptr, "pixters", 0},
      {"en", 0, nullptr, "menu", 0},
      {"de", 1, R"({"r":"not_ready"})", "langSel", 1},
      {"de", 0, R"({"r":"ready"})", "menu", 0},
      {"fr", 1, R"({"r":"ready"})", "pixters", 0},
      {"de", 0, "not json", "menu", 0},  // anything but not_ready is usable
      {"de", 0, R"({"r":"error"})", "menu", 0},
      {"de", 0, R"({"r": "ready"})", "menu", 0},  // not the exact text, still no not_ready
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.lang) + " " + (r.pack_answer ? r.pack_answer : "-"));
    test::temp_dir d;
    store_settings(d, {{"lang", r.lang}, {"pixt_intro", r.pixt_intro}, {"run", 3}});
    std::vector<std::string> asked;
    auto setup = launch_setup(d);
    struct fake_check final : pack_check {
      std::vector<std::string>* asked;
      const char* answer;
      std::string remote_assets_check(const std::string& code) override {
        asked->push_back(code);
        return answer ? answer : "";
      }
    } fake;
    fake.asked = &asked;
    fake.answer = r.pack_answer;
    setup.prepare = [&](test::game_harness& h) { h.c().provide<pack_check>(fake); };
    test::game_harness run(setup);
    run.frames(3);
    EXPECT_EQ(run.screen(), r.screen);
    EXPECT_EQ(run.state_at("game_state.update_lang"), r.update_lang);
    EXPECT_EQ(run.state_at("game_state.room_pre"), rm_start);
    if (r.pack_answer) {
      EXPECT_EQ(asked, std::vector<std::string>{r.lang});
      EXPECT_EQ(run.logged(std::string("use_rasc rs = ") + r.pack_answer), 1);
    } else {
      EXPECT_TRUE(asked.empty());
    }
  }
}

TEST(startup, a_pack_counts_as_ready_once_it_is_completely_installed) {
  test::temp_dir d;
  store_settings(d, {{"lang", "de"}, {"pixt_intro", 0}});
  test::write_file(d.path() / "packs" / "de" / "coloring_hello_1.ogg", "OggS");
  {
    test::game_harness run(launch_setup(d));
    run.frames(3);
    EXPECT_EQ(run.screen(), "langSel");
    EXPECT_EQ(run.state_at("game_state.update_lang"), 1);
  }
  test::write_file(d.path() / "packs" / "de" / ".complete", "");
  test::game_harness run(launch_setup(d));
  run.frames(3);
  EXPECT_EQ(run.screen(), "menu");
  EXPECT_EQ(run.logged(R"(use_rasc rs = {"r":"ready"})"), 1);
}

TEST(startup, desktop_creates_everything_at_once_and_routes_on_the_next_frame) {
  test::temp_dir d;
  test::game_harness run(launch_setup(d));
  EXPECT_EQ(run.logged("start: create objects"), 1);
  ASSERT_EQ(run.count<app_control>(), 1u);
  EXPECT_EQ(run.first<app_control>()->depth, -200);
  EXPECT_EQ(run.count<age_input_controller>(), 1u);
  EXPECT_EQ(run.count<metric_control>(), 1u);
  EXPECT_EQ(run.count<mtPool>(), 0u);
  run.frames(1);
  // Routed in the first frame: the persistent entities exist and the change is under way.
  EXPECT_EQ(run.screen(), "swap");
  // The window already shows the start screen's white, which the change fades out of.
  EXPECT_EQ(run.pixel(32, 18), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(run.state_at("game_state.next_room"), rm_langSel);
  EXPECT_EQ(run.count<mtPool>(), 1u);
  EXPECT_EQ(run.first<bg>()->depth, 2);
  EXPECT_EQ(run.count<SPromo>(), 1u);
  run.frames(1);
  EXPECT_EQ(run.screen(), "langSel");
  run.frames(400);
  // The start entity ended with its screen, so its later timers never fired.
  EXPECT_EQ(run.logged("start: create objects end"), 0);
  for (entity* e : run.w().entities()) {
    const std::string type = e->type_name();
    // The language screen's own, and its start-language dialog (German, offline).
    if (type == "lang_control" || type == "btn_lang" || type.rfind("dlg", 0) == 0 ||
        type == "screen_locker")
      continue;
    EXPECT_TRUE(e->persistent) << type;
  }
  EXPECT_EQ(run.count<app_control>(), 1u);
}

// Phones wait for both the start animation and the asset-copy report, in either order.
TEST(startup, phones_wait_for_the_animation_and_the_asset_report) {
  struct row {
    const char* os;
    int report_at;  // frame of the report; the animation ends at its own length
    bool twice;
  };
  for (const row r :
       {row{"android", 10, false}, row{"android", 150, true}, row{"ios", 150, false}}) {
    SCOPED_TRACE(std::string(r.os) + " report at " + std::to_string(r.report_at));
    test::temp_dir d;
    test::game_harness run(launch_setup(d, r.os));
    EXPECT_EQ(run.count<app_control>(), 0u);
    const int animation = run.first<start>()->animation_frames();
    int created_at = -1;
    for (int f = 1; f <= r.report_at + 400 && created_at < 0; ++f) {
      if (f == r.report_at) run.w().post_async({{"id", "assets_copy"}});
      if (f == r.report_at + 1 && r.twice) run.w().post_async({{"id", "assets_copy"}});
      run.w().post_async({{"id", "something_else"}});
      run.frames(1);
      if (run.count<app_control>() > 0) created_at = f;
    }
    EXPECT_EQ(created_at, std::max(r.report_at, animation));
    EXPECT_EQ(run.logged("start: create objects"), 1);
    EXPECT_EQ(run.screen(), "start");
    // Three seconds later the animation already rests on its last frame: routing follows at
    // once instead of two seconds after.
    const int end_at =
        run.run_until([&] { return run.logged("start: create objects end") == 1; }, 400);
    EXPECT_NEAR(end_at, 180, 1);
    EXPECT_EQ(run.run_until_screen("langSel", 400), 2);  // one frame to route, one on swap
    EXPECT_EQ(run.count<app_control>(), 1u);
    EXPECT_EQ(run.count<SPromo>(), std::string(r.os) == "ios" ? 0u : 1u);
    EXPECT_EQ(run.c().setting_loads, 2);
    EXPECT_EQ(run.state_at("game_state.run_count"), 1);
  }
}

TEST(startup, phones_never_leave_the_start_screen_without_the_asset_report) {
  test::temp_dir d;
  test::game_harness run(launch_setup(d, "android"));
  run.frames(600);
  EXPECT_EQ(run.screen(), "start");
  EXPECT_EQ(run.count<app_control>(), 0u);
  EXPECT_EQ(run.logged("start: create objects"), 0);
}

}  // namespace
}  // namespace px
