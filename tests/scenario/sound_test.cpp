// Sound as the child hears it, on the deterministic loopback mix: voice lines one at a time by
// priority with their call-backs, the music dip while a line speaks, screen music that carries
// across screens sharing a track, and the coupled music and sound switches.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/audio/bg.hpp"
#include "game/audio/fsnd.hpp"
#include "game/audio/btnMusic.hpp"
#include "game/audio/btnSound.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game_harness.hpp"
#include "runtime/services/pack_service.hpp"
#include "runtime/sound/sound_system.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Counts the call-backs it receives (command 7).
class callee final : public entity {
 public:
  const char* type_name() const override { return "callee"; }
  void on_command(int n) override {
    if (n == 7) ++called;
  }
  void on_draw() override {}
  int called = 0;
};


sound::sound_system& sound_of(test::game_harness& run) {
  return run.c().sound();
}

TEST(sound, voice_lines_speak_one_at_a_time_by_priority_with_their_call_backs) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& c = run.c();
  for (auto* line : run.w().all<fsnd>()) run.w().destroy(*line);  // the menu's own greeting
  run.frames(1);
  auto& a = run.w().create<callee>(0, 0);
  auto& b = run.w().create<callee>(0, 0);
  auto& n = run.w().create<callee>(0, 0);

  auto* first = snd_lfplay(c, "beach_end", 2, a.self(), 7);
  ASSERT_NE(first, nullptr);
  run.frames(10);
  EXPECT_NEAR(sound_of(run).group_gain(), 0.5, 1e-6) << "the music dips while a line speaks";
  EXPECT_EQ(snd_lfplay(c, "pixter_tap", 2, b.self(), 7), nullptr) << "equal priority refused";
  run.frames(5);
  EXPECT_EQ(b.called, 0);
  EXPECT_EQ(a.called, 0);
  EXPECT_EQ(run.count<fsnd>(), 1u) << "the first line goes on";

  auto* higher = snd_lfplay(c, "pixter_tap", 3, n.self(), 7);
  ASSERT_NE(higher, nullptr);
  run.frames(2);
  EXPECT_EQ(a.called, 1) << "the stopped line calls its requester back";
  EXPECT_GE(run.run_until([&] { return n.called == 1; }, 600), 0) << "the new line ends";
  run.frames(10);
  EXPECT_NEAR(sound_of(run).group_gain(), 1.0, 1e-6) << "and the music comes back";
  EXPECT_EQ(run.count<fsnd>(), 0u);

  // With the sound off a request calls back at once and plays nothing.
  c.gs.sound = 0;
  EXPECT_EQ(snd_lfplay(c, "pixter_tap", 0, b.self(), 7), nullptr);
  EXPECT_EQ(b.called, 1);
}

// A requester that asks for the next line from its call-back, as the introduction does.
class chain final : public entity {
 public:
  const char* type_name() const override { return "chain"; }
  void on_command(int n) override {
    if (n != 7) return;
    gain_at_call = ctx(*this).sound().group_gain();
    if (++called == 1) snd_lfplay(ctx(*this), "pixter_tap", 0, self(), 7);
  }
  void on_draw() override {}
  int called = 0;
  double gain_at_call = 0;
};

TEST(sound, a_line_from_a_call_back_dips_the_music_again_and_english_stands_in) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& c = run.c();
  for (auto* line : run.w().all<fsnd>()) run.w().destroy(*line);
  c.gs.current_mod = "fr";  // no French pack: the English files speak
  auto& req = run.w().create<chain>(0, 0);
  auto* line = snd_lfplay(c, "color_open", 0, req.self(), 7);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->f_name, "en/color_open.ogg");
  ASSERT_GE(run.run_until([&] { return req.called == 1; }, 600), 0);
  auto* next = run.first<fsnd>();
  ASSERT_NE(next, nullptr) << "the next line started from the call-back";
  EXPECT_EQ(next->name, "pixter_tap");
  run.frames(3);
  EXPECT_NEAR(sound_of(run).group_gain(), 0.5, 1e-6);
}

TEST(sound, a_damaged_line_ends_after_ten_frames_and_a_paused_one_waits) {
  test::temp_dir d;
  // A finished German pack whose line is no Ogg file.
  test::write_file(d.path() / "packs" / "de" / pack_complete_marker, "{}");
  test::write_file(d.path() / "packs" / "de" / "pixter_tap.ogg", "not a sound at all");
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& c = run.c();
  for (auto* line : run.w().all<fsnd>()) run.w().destroy(*line);
  auto& a = run.w().create<callee>(0, 0);
  c.gs.current_mod = "de";
  ASSERT_NE(snd_lfplay(c, "pixter_tap", 0, a.self(), 7), nullptr);
  run.frames(9);
  EXPECT_EQ(a.called, 0);
  run.frames(2);
  EXPECT_EQ(a.called, 1) << "the stalled stream is abandoned with its call-back";
  EXPECT_EQ(run.logged("KIlll true"), 1);

  // Everything paused (the age gate): the line waits however long, then goes on to its end.
  c.gs.current_mod = "en";
  ASSERT_NE(snd_lfplay(c, "beach_end", 0, a.self(), 7), nullptr);
  run.frames(5);
  sound_of(run).pause_all();
  run.frames(60);
  EXPECT_EQ(run.count<fsnd>(), 1u);
  EXPECT_EQ(a.called, 1);
  sound_of(run).resume_all();
  EXPECT_GE(run.run_until([&] { return a.called == 2; }, 900), 0);
  EXPECT_EQ(run.logged("KIlll true"), 1);
}

TEST(sound, screen_music_carries_over_screens_that_share_a_track) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& c = run.c();
  auto* music = run.first<bg>();
  ASSERT_NE(music, nullptr);
  const auto menu_track = music->msc;
  ASSERT_GE(menu_track, 0);
  EXPECT_TRUE(sound_of(run).is_playing("msc_menu"));

  c.gs.scene = "sc_dogs";  // the story screens take only a story
  room_goto_ext(c, rm_scenarios_preview, 0, 1);
  ASSERT_GE(run.run_until([&] { return run.screen() == "scenarios_preview"; }, 300), 0);
  run.frames(5);
  EXPECT_EQ(music->msc, menu_track) << "msc_menu goes on without a restart";

  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_GE(run.run_until([&] { return run.screen() == "coloring"; }, 300), 0);
  run.frames(5);
  EXPECT_NE(music->msc, menu_track);
  EXPECT_FALSE(sound_of(run).is_playing("msc_menu"));
  EXPECT_TRUE(sound_of(run).is_playing("msc_play"));
}

TEST(sound, the_music_and_sound_switches_are_coupled_and_saved) {
  test::temp_dir d;
  test::game_harness run(test::menu_setup(d.path()));
  ASSERT_TRUE(test::reach_menu(run));
  auto& c = run.c();
  auto& music = run.w().create<btnMusic>(300, 200, -20);
  auto& sound = run.w().create<btnSound>(300, 300, -20);
  sound.music = music.self();
  auto* b = run.first<bg>();
  auto state = [&] {
    return std::array<int, 4>{c.gs.music, c.gs.sound, int(music.image_index),
                              int(sound.image_index)};
  };
  EXPECT_EQ(state(), (std::array<int, 4>{1, 1, 1, 1}));

  sound.command(btn::cmd_action);  // sound off: the music goes too
  EXPECT_EQ(state(), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(b->msc, -1);
  EXPECT_FALSE(sound_of(run).is_playing("msc_menu"));
  EXPECT_EQ(run.state_at("settings.sound"), 0);

  sound.command(btn::cmd_action);  // sound on: the last music choice returns
  EXPECT_EQ(state(), (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_TRUE(sound_of(run).is_playing("msc_menu"));

  music.command(btn::cmd_action);  // music off, sound stays
  EXPECT_EQ(state(), (std::array<int, 4>{0, 1, 0, 1}));
  sound.command(btn::cmd_action);  // sound off
  sound.command(btn::cmd_action);  // sound on: music was off, stays off
  EXPECT_EQ(state(), (std::array<int, 4>{0, 1, 0, 1}));
  sound.command(btn::cmd_action);  // sound off again
  music.command(btn::cmd_action);  // music on while sound is off: both come on
  EXPECT_EQ(state(), (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_TRUE(sound_of(run).is_playing("msc_menu"));
  EXPECT_EQ(run.state_at("settings.music"), 1);
}

}  // namespace
}  // namespace px
