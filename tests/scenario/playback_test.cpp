// A finished picture comes alive: "other_1", three seconds later the start animation with its
// sound while the music fades, then idle loops with their sound; saves picture the start pose.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/audio/bg.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game_harness.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Drives the fox picture through colouring, delayed playback and delayed saving, counting in
// frames at 60 to the second. The helpers colour regions directly and read analytics events and
// playing sounds back from the harness. One test follows playback from its countdown to the stop,
// the other the timing of the pending save.
constexpr std::uint32_t red = 3490034;

// Data and event log lie inside the caller's temporary directory, so one test's saves cannot reach
// the other.
test::game_setup fox_setup(const test::temp_dir& d) {
  test::game_setup s;
  s.data_dir = d.path() / "data";
  s.window = test::full_window;
  s.seed = 7;
  s.analytics_log = d.path() / "events.jsonl";
  s.settle_frames = 5;
  return s;
}

// Gathers the regions present among the 200 slots and colours them in ascending order, leaving the
// last `left` untouched: with 10 regions and left = 3, the first 7 are coloured.
void colour_all_but(paint_scene& s, int left) {
  std::vector<int> regions;
  for (int n = 0; n < 200; ++n)
    if (s.regions().prest_slots[static_cast<std::size_t>(n)]) regions.push_back(n);
  // Adding `left` to k, rather than subtracting it from the size, keeps the unsigned arithmetic
  // from wrapping when `left` exceeds the region count.
  for (std::size_t k = 0; k + static_cast<std::size_t>(left) < regions.size(); ++k)
    s.apply_colour(regions[k], 300, 300);
}

int anim_starts(test::game_harness& run) {
  int n = 0;
  for (const auto& e : run.analytics())
    if (e["name"] == "other" && e["params"].contains("anim_start")) ++n;
  return n;
}

bool playing(test::game_harness& run, const std::string& name) {
  for (const auto& p : run.state_at("sound.playing"))
    if (p.value("name", "") == name) return true;
  return false;
}

TEST(playback, completion_plays_start_then_idle_loops_and_a_clear_cancels_it) {
  test::temp_dir d;
  test::game_harness run(fox_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  run.c().settings().set_pixter("fox", 0);  // no hidden pixter in the way
  auto* s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  run.set_state("draw_col", red);

  // Completed, then one region cleared within the three seconds: nothing plays.
  colour_all_but(*s, 0);
  EXPECT_EQ(run.logged_starting("voice other_1 priority 4 "), 1);
  run.frames(100);
  s->command(paint_scene::cmd_clear_last);
  // The 100 frames before the clear and these 120 pass the 180-frame mark, so a countdown that had
  // survived would show as running.
  run.frames(120);
  EXPECT_FALSE(s->running());

  colour_all_but(*s, 0);
  run.frames(3 * 60 + 2);
  ASSERT_TRUE(s->running());
  EXPECT_EQ(run.state_at("entities.paint_scene.0.animation"), "start");
  EXPECT_TRUE(playing(run, "snd_start_fox"));
  EXPECT_EQ(anim_starts(run), 1);
  s->command(paint_scene::cmd_play);  // playing already: nothing, no second event
  EXPECT_EQ(anim_starts(run), 1);
  run.frames(100);
  const auto* music = run.first<bg>();
  // The handle is checked before the cast below, which would turn a negative value into a huge
  // unsigned one.
  ASSERT_GE(music->msc, 0);
  EXPECT_LT(run.c().sound().gain(sound::sound_handle{static_cast<std::uint64_t>(music->msc)}), 0.05)
      << "the music has faded out";

  ASSERT_GE(run.run_until([&] { return run.state_at("entities.paint_scene.0.animation") == "idle"; }, 1200), 0);
  EXPECT_TRUE(playing(run, "snd_idle_fox"));
  const auto first_idle = run.state_at("sound.playing");

  // A save while it plays pictures the start pose; playback goes on from the same frame.
  const double frame = s->image_index;
  s->save();
  run.frames(1);
  EXPECT_NEAR(s->image_index, std::round(frame), 1e-6) << "back at the frame it was on";
  run.frames(2);
  EXPECT_NEAR(s->image_index, std::round(frame) + 2, 1e-6) << "and running on from there";
  EXPECT_EQ(run.state_at("entities.paint_scene.0.animation"), "idle");
  EXPECT_TRUE(std::filesystem::exists(run.paths().save_picture("fox")));

  // Stopping also returns the animation name to "start", so that name alone does not mean playing;
  // running() tells the two apart.
  s->command(paint_scene::cmd_stop);
  EXPECT_FALSE(s->running());
  EXPECT_EQ(run.state_at("entities.paint_scene.0.animation"), "start");
  run.frames(2);
  EXPECT_FALSE(playing(run, "snd_idle_fox"));
}

TEST(playback, three_colourings_in_one_second_save_once_a_second_after_the_third) {
  test::temp_dir d;
  test::game_harness run(fox_setup(d));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  run.set_state("draw_col", red);
  const auto map = run.paths().save_map("fox");
  // Removes any map written while opening, so a file found later can only come from these
  // colourings.
  std::filesystem::remove(map);
  std::vector<int> regions;
  for (int n = 0; n < 200 && regions.size() < 3; ++n)
    if (s->regions().prest_slots[static_cast<std::size_t>(n)] && s->regions().colors[static_cast<std::size_t>(n)] != red)
      regions.push_back(n);
  for (int n : regions) {
    s->apply_colour(n, 300, 300);
    run.frames(20);
  }
  // The loop already ran 20 frames after the third colouring, so this makes 58, but 78 since the
  // second and 98 since the first. A save timed from either earlier one would exist by now; four
  // more frames reach 62, just past the second.
  run.frames(38);
  EXPECT_FALSE(std::filesystem::exists(map)) << "not before a second after the last";
  run.frames(4);
  ASSERT_TRUE(std::filesystem::exists(map));
  const auto saved = run.load_map(map);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->size(), 200u) << "all 200 keys";
  for (int n : regions) EXPECT_EQ((*saved)[std::to_string(n)], red);
}

}  // namespace
}  // namespace px
