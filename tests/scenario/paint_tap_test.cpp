// Tapping the picture: the region under the finger takes the colour, counts, completes the
// picture, and comes off again with the clear command; the hint blinks an uncoloured region.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/coloring/hit_test.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/metrics/metric_ini.hpp"
#include "game_harness.hpp"
#include "golden.hpp"
#include "runtime/gfx/renderer.hpp"
#include "region_points.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::uint32_t red = 3490034;
constexpr std::uint32_t green = 2995737;

using test::area;
using test::point;
using test::region_points;

// The game at one pixel per layout unit, on the built asset tree or a fixture tree.
test::game_setup tap_setup(const test::temp_dir& d, bool fixture_assets) {
  test::game_setup s;
  s.data_dir = d.path() / "data";
  if (fixture_assets) s.assets_dir = d.path() / "assets";
  s.window = test::full_window;
  s.seed = 7;
  s.analytics_log = d.path() / "events.jsonl";
  s.settle_frames = 5;
  return s;
}

// "other" events with their parameter text, in order.
std::vector<std::string> events(const test::game_harness& run) {
  std::vector<std::string> out;
  for (auto& j : run.analytics())
    if (j["name"] == "other") out.push_back(j["params"].dump());
  return out;
}

TEST(paint_tap, a_tap_colours_counts_saves_and_reports) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(tap_setup(d, true));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  ASSERT_EQ(at.size(), 3u);

  run.set_state("draw_col", 0);
  s->tap(at.at(2).x, at.at(2).y);
  EXPECT_EQ(s->regions().scene_hit_cnt, 0) << "no colour chosen yet";

  run.set_state("draw_col", red);
  s->tap(at.at(2).x, at.at(2).y);
  EXPECT_EQ(s->regions().colors[2], red);
  EXPECT_EQ(s->regions().scene_hit_cnt, 1);
  EXPECT_EQ(s->regions().scene_tap_hist, std::vector<int>{2});
  EXPECT_EQ(s->fade_index(), 2);
  EXPECT_EQ(run.logged("Coloring slot 2"), 1);
  EXPECT_EQ(events(run), std::vector<std::string>{R"({"colored":"boat_3"})"});

  // The same colour again: nothing at all.
  s->tap(at.at(2).x, at.at(2).y);
  EXPECT_EQ(run.logged("Coloring slot 2"), 1);
  EXPECT_EQ(events(run).size(), 1u);

  // The save comes one second after the colouring; the reveal has ended by then.
  const auto map = run.paths().save_map("boat");
  run.frames(59);
  EXPECT_FALSE(fs::exists(map));
  run.frames(2);
  ASSERT_TRUE(fs::exists(map));
  EXPECT_TRUE(fs::exists(run.paths().save_picture("boat")));
  EXPECT_EQ((*run.load_map(map))["2"], red);
  EXPECT_EQ(s->fade_index(), 255);

  // A recolouring counts nothing new but is still reported.
  run.set_state("draw_col", green);
  s->tap(at.at(2).x, at.at(2).y);
  EXPECT_EQ(s->regions().colors[2], green);
  EXPECT_EQ(s->regions().scene_hit_cnt, 1);
  EXPECT_EQ(events(run).size(), 2u);
}

// A colour tapped within the save's second before the screen ends (or the game quits) is
// written when the scene goes.
TEST(paint_tap, a_colour_tapped_just_before_leaving_is_saved) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  fs::path map;
  int last = -1;
  std::optional<map_storage> store;
  {
    test::game_harness run(tap_setup(d, true));
    ASSERT_TRUE(run.ok()) << run.error();
    auto* s = test::open_picture(run, "boat");
    ASSERT_NE(s, nullptr);
    const auto at = region_points(run.gfx(), *s);
    ASSERT_EQ(at.size(), 3u);
    last = at.rbegin()->first;
    ASSERT_NE(last, 2);
    map = run.paths().save_map("boat");
    store = run.c().saves().storage();
    run.set_state("draw_col", red);
    s->tap(at.at(2).x, at.at(2).y);
    run.frames(5);
    ASSERT_FALSE(fs::exists(map));
    run.w().goto_screen(rm_menu);
    run.frames(40);
    ASSERT_NE(run.screen(), "coloring");
    ASSERT_TRUE(fs::exists(map));
    EXPECT_EQ((*run.load_map(map))["2"], red);
    EXPECT_TRUE(fs::exists(run.paths().save_picture("boat")));

    s = test::open_picture(run, "boat");
    ASSERT_NE(s, nullptr);
    run.set_state("draw_col", green);
    s->tap(at.rbegin()->second.x, at.rbegin()->second.y);
    run.frames(5);
  }
  // The game ended inside the wait.
  auto saved = store->load(map);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)[std::to_string(last)], green);
  EXPECT_EQ((*saved)["2"], red);
}

// A picture saves under the scene it loaded, whatever the game's scene is by then: leaving for
// another picture inside the save's wait (open-scene, or the next button, which names the next
// scene before its fade, with a tap in the same frame) must not write over that picture.
TEST(paint_tap, a_pending_save_goes_to_the_picture_it_belongs_to) {
  test::temp_dir d;
  for (const char* scene : {"seal", "fox"}) test::add_fixture_scene(d.path() / "assets", scene);
  test::game_harness run(tap_setup(d, true));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "seal");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  ASSERT_EQ(at.size(), 3u);
  run.set_state("draw_col", red);
  s->tap(at.at(2).x, at.at(2).y);
  run.frames(70);
  const auto seal_map = run.paths().save_map("seal");
  const auto fox_map = run.paths().save_map("fox");
  ASSERT_TRUE(fs::exists(seal_map));
  const std::string seal_before = test::read_file(seal_map);
  const std::string seal_picture = test::read_file(run.paths().save_picture("seal"));

  // open-scene within the save's second.
  s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  run.set_state("draw_col", green);
  s->tap(at.at(7).x, at.at(7).y);
  run.frames(5);
  std::string error;
  ASSERT_TRUE(run.open_scene("seal", error)) << error;
  run.frames(40);
  EXPECT_EQ(test::read_file(seal_map), seal_before);
  EXPECT_EQ(test::read_file(run.paths().save_picture("seal")), seal_picture);
  ASSERT_TRUE(fs::exists(fox_map));
  EXPECT_EQ((*run.load_map(fox_map))["7"], green);
  EXPECT_TRUE(fs::exists(run.paths().save_picture("fox")));

  // The next button, then a tap in the same frame. fox counts as complete so that the button
  // leads elsewhere.
  s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  run.c().settings().set_completed("fox", 1);
  auto* next = run.first<paint_btn_next>();
  ASSERT_NE(next, nullptr);
  next->on_action();
  const std::string other = run.state_at("game_state.scene").get<std::string>();
  ASSERT_NE(other, "fox");
  const auto other_map = run.paths().save_map(other);
  const bool other_existed = fs::exists(other_map);
  const std::string other_before = other_existed ? test::read_file(other_map) : "";
  run.set_state("draw_col", green);
  s->tap(at.at(9).x, at.at(9).y);
  EXPECT_EQ(s->timer[paint_scene::tm_save], 60) << "the tap counted";
  run.frames(70);
  EXPECT_EQ(fs::exists(other_map), other_existed);
  if (other_existed) {
    EXPECT_EQ(test::read_file(other_map), other_before);
  }
  EXPECT_EQ((*run.load_map(fox_map))["9"], green);
  EXPECT_EQ((*run.load_map(fox_map))["7"], green);
  EXPECT_EQ(test::read_file(seal_map), seal_before);
}

TEST(paint_tap, completing_then_clearing_back_to_nothing) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(tap_setup(d, true));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  run.set_state("draw_col", red);
  auto colour_all = [&] {
    for (auto [n, p] : at) s->tap(p.x, p.y);
  };
  colour_all();
  EXPECT_EQ(s->regions().scene_hit_cnt, 3);
  EXPECT_EQ(run.state_at("settings.completed.boat"), 1);
  EXPECT_EQ(run.logged_starting("voice other_1 priority 4 "), 1);
  EXPECT_EQ(s->timer[paint_scene::tm_autoplay], 180);
  EXPECT_EQ(s->timer[paint_scene::tm_hint], -1) << "no hint once complete";
  const auto ini = run.paths().metrics();
  EXPECT_EQ(ini_read(run.c().saves(), ini, "colored", "boat"), 1);
  EXPECT_EQ(ini_read(run.c().saves(), ini, "colored", "col_count"), 1);
  EXPECT_EQ(events(run).back(), R"({"finished_coloring":{"boat":"1"}})");
  run.frames(70);
  ASSERT_TRUE(fs::exists(run.paths().save_picture("boat")));

  // Clearing the last region fades it out and makes the picture incomplete again.
  const int last = s->regions().scene_tap_hist.back();
  s->on_command(paint_scene::cmd_clear_last);
  EXPECT_EQ(s->regions().scene_hit_cnt, 2);
  EXPECT_EQ(s->regions().colors[static_cast<std::size_t>(last)], uncoloured);
  EXPECT_EQ(s->clearing_regions(), std::vector<int>{last});
  EXPECT_EQ(s->timer[paint_scene::tm_autoplay], -1) << "the automatic play is cancelled";
  EXPECT_EQ(run.state_at("settings.completed.boat"), 0);
  EXPECT_EQ(events(run).back(), R"({"cleared":"boat_3"})");
  run.frames(5);
  EXPECT_GT(s->regions().col_mix[static_cast<std::size_t>(last)], 0.f);
  EXPECT_LT(s->regions().col_mix[static_cast<std::size_t>(last)], 1.f);

  // Colouring it while it fades shows the new colour at once and ends the fade.
  s->tap(at.at(last).x, at.at(last).y);
  EXPECT_TRUE(s->clearing_regions().empty());
  EXPECT_EQ(s->regions().col_mix[static_cast<std::size_t>(last)], 1.f);
  run.frames(3);
  EXPECT_EQ(s->regions().col_mix[static_cast<std::size_t>(last)], 1.f);
  EXPECT_EQ(events(run).back(), R"({"colored":"boat_3"})") << "finished only once per name";

  for (int k = 0; k < 3; ++k) s->on_command(paint_scene::cmd_clear_last);
  EXPECT_EQ(s->regions().scene_hit_cnt, 0);
  EXPECT_FALSE(fs::exists(run.paths().save_picture("boat")));
  EXPECT_EQ(*run.load_map(run.paths().save_map("boat")), json::object());
  EXPECT_EQ(run.logged("clear_images"), 1);
  run.frames(20);
  EXPECT_EQ(*run.load_map(run.paths().save_map("boat")), json::object()) << "no save left pending";
  for (int n : {2, 7, 9}) EXPECT_EQ(s->regions().col_mix[static_cast<std::size_t>(n)], 0.f);
  EXPECT_EQ(ini_read(run.c().saves(), ini, "colored", "col_count"), 1);
}

TEST(paint_tap, an_idle_child_is_hinted_at_the_first_uncoloured_region) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(tap_setup(d, true));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  run.set_state("draw_col", red);
  s->tap(at.at(2).x, at.at(2).y);
  run.frames(8 * 60);
  EXPECT_TRUE(s->hint_shown());
  EXPECT_EQ(s->hint_region(), 7);
  // The scene's hidden pixter still holds a colour, so the hint says that colour is blocked.
  ASSERT_GE(s->pixter_colour(), 0);
  EXPECT_EQ(run.logged_starting("voice coloring_blocked_color_2 priority 1 "), 1);
  run.frames(15);
  EXPECT_GT(s->regions().col_mix[7], 0.3f) << "a dark pulse";
  // A tap ends the blink; the hint timer keeps running.
  s->tap(200, 200);
  EXPECT_FALSE(s->hint_shown());
  EXPECT_EQ(s->regions().col_mix[7], 0.f);
}

// The hinted region tapped mid-blink keeps its colour when the blink's count would have run
// out, and no pulse comes back over it.
TEST(paint_tap, a_region_tapped_while_it_blinks_keeps_its_colour) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(tap_setup(d, true));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  ASSERT_EQ(at.size(), 3u);
  run.set_state("draw_col", red);
  s->tap(at.at(2).x, at.at(2).y);
  run.frames(8 * 60 + 15);
  ASSERT_TRUE(s->hint_shown());
  ASSERT_EQ(s->hint_region(), 7);
  const auto i = static_cast<std::size_t>(s->hint_region());
  s->tap(at.at(7).x, at.at(7).y);
  ASSERT_EQ(s->regions().colors[i], red);
  run.frames(70);
  EXPECT_FALSE(s->hint_shown());
  EXPECT_EQ(s->regions().colors[i], red);
  EXPECT_EQ(s->regions().col_mix[i], 1.f) << "the tap's colour shows in full";
  const float want[3] = {static_cast<float>(red & 0xff) / 255.f,
                         static_cast<float>((red >> 8) & 0xff) / 255.f,
                         static_cast<float>((red >> 16) & 0xff) / 255.f};
  for (std::size_t ch = 0; ch < 3; ++ch)
    EXPECT_NEAR(s->regions().col_tar[3 * i + ch], want[ch], 1e-3) << "channel " << ch;
}

TEST(paint_tap, tapping_every_region_of_a_generated_scene_completes_it) {
  test::temp_dir d;
  test::game_harness run(tap_setup(d, false));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  const auto at = region_points(run.gfx(), *s);
  EXPECT_EQ(static_cast<int>(at.size()), s->regions().scene_col_cnt);
  run.set_state("draw_col", red);
  for (auto [n, p] : at) {
    s->tap(p.x, p.y);
    EXPECT_EQ(s->regions().colors[static_cast<std::size_t>(n)], red) << "region " << n;
  }
  EXPECT_EQ(s->regions().scene_hit_cnt, s->regions().scene_col_cnt);
  EXPECT_EQ(run.state_at("settings.completed.fox"), 1);
}

// The whole road of a finger: a script picks "fox" on the menu's strip and opens it from the
// preview, picks a colour, taps every region through the touch pool and the frame, and the dump
// shows the picture completed; then back to the menu with the back button, and the parents'
// corner there.
TEST(paint_tap, a_child_colours_fox_by_taps_and_goes_back_to_the_menu) {
  test::temp_dir d;
  std::map<int, point> at;
  {
    test::game_harness run(tap_setup(d, false));
    ASSERT_TRUE(run.ok()) << run.error();
    auto* s = test::open_picture(run, "fox");
    ASSERT_NE(s, nullptr);
    // Presses reach the scene only inside the frame's forwarding box.
    at = region_points(run.gfx(), *s, {27, 154, 732, 552});
    ASSERT_EQ(static_cast<int>(at.size()), s->regions().scene_col_cnt);
  }
  const fs::path data = d.path() / "script-data";
  test::age_gate_answered(data);  // the script goes back to the menu, where a gate would wait
  const fs::path script = d.path() / "colour_fox.txt";
  const fs::path dump = d.path() / "fox.json";
  const fs::path shot = d.path() / "fox.png";
  {
    std::ofstream out(script);
    // From the menu: two slots left (entry 39), one more (38, "fox"), then its preview.
    out << "set settings.lang \"en\"\nset settings.pixt_intro 0\n"
        << "set game_state.current_mod \"en\"\nuntil-screen menu\nframes 40\n"
        << "tap 12 488\nframes 40\ntap 262 488\nframes 40\nexpect game_state.scene \"fox\"\n"
        << "tap 512 210\nuntil-screen coloring\nframes 30\n"
        << "set game_state.draw_col " << red << "\n";
    for (auto [n, p] : at) out << "tap " << p.x << " " << p.y << "\n";
    out << "frames 70\ndump " << dump.string() << "\nscreenshot " << shot.string() << "\n";
    out << "tap 62 50\nuntil-screen menu 300\nframes 40\ntap 62 50\nframes 20\n"
        << "expect screen \"menu\"\nexpect settings.completed.fox 1\n";
  }
  const fs::path events = d.path() / "script_events.jsonl";  // the harness above wrote events.jsonl
  const auto r = test::run_pixters({"--headless", "--data-dir", data.string(), "--seed", "3",
                                    "--analytics-log", events.string(), "--script",
                                    script.string(), "--device-lang", "de", "--network", "off"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto state = json::parse(test::read_file(dump));
  const auto& scene = state["entities"]["paint_scene"][0];
  EXPECT_EQ(scene["scene_hit_cnt"], scene["scene_col_cnt"]);
  EXPECT_EQ(state["settings"]["completed"]["fox"], 1);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_NE(test::read_file(events).find(R"("pc_captcha":{"enter":"0"})"), std::string::npos);
  test::expect_golden(test::read_file(events), "colour_fox.jsonl");
  if (const char* keep = std::getenv("PIXTERS_KEEP_SCRIPT_RUN")) {
    fs::copy_file(script, fs::path(keep) / "colour_fox.txt", fs::copy_options::overwrite_existing);
    fs::copy_file(shot, fs::path(keep) / "fox_coloured.png", fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace px
