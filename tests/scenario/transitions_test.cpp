// Screen changes as the player sees them: photograph, one frame on swap, cross-fade or slide.
#include <gtest/gtest.h>

#include "game/audio/bg.hpp"
#include "game/app/game.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/start.hpp"
#include "game/core/swap_room.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

struct drawing_log {
  std::vector<swap_frame> frames;
  std::vector<int> photos;  // photograph passed with each frame
  int made = 0, deleted = 0;
  bool no_game_image = false;
};

class recording_drawing final : public transition_drawing {
 public:
  explicit recording_drawing(drawing_log& log) : log_(log) {}
  int screen_to_sprite() override {
    if (log_.no_game_image) return -1;
    ++log_.made;
    alive_ = true;
    return 41;
  }
  bool sprite_exists(int sprite) const override { return sprite == 41 && alive_; }
  void delete_sprite(int) override {
    ++log_.deleted;
    alive_ = false;
  }
  void compose(const swap_frame& f, int photo) override {
    log_.frames.push_back(f);
    log_.photos.push_back(photo);
  }

 private:
  drawing_log& log_;
  bool alive_ = false;
};

void store(const test::temp_dir& d, const json& m) {
  std::string error;
  ASSERT_TRUE(test::game_store().save(d.path() / "setting.json", m, error)) << error;
}

struct release_log {
  int calls = 0;
  std::string screen;
  std::size_t start_entities = 99;
};

std::unique_ptr<test::game_harness> launch_to_menu(const test::temp_dir& d, drawing_log& log,
                                                   release_log& released) {
  store(d, {{"lang", "en"}, {"pixt_intro", 0}});
  test::game_setup setup;
  setup.data_dir = d.path();
  setup.prepare = [&](test::game_harness& h) {
    h.c().transitions = std::make_unique<recording_drawing>(log);
    struct watched final : sprite_release {
      release_log* released;
      test::game_harness* h;
      void free_res(game_context& c) override {
        ++released->calls;
        released->screen = h->screen();
        released->start_entities = h->count<start>();
        FreeRes(c);
      }
    };
    auto& w = h.c().make_provided<watched>();
    w.released = &released;
    w.h = &h;
    h.c().provide<sprite_release>(w);
  };
  return std::make_unique<test::game_harness>(setup);
}

TEST(transitions, cross_fade_shows_the_old_screen_then_fades_in_the_new_one_over_ten_steps) {
  test::temp_dir d;
  drawing_log log;
  release_log released;
  auto run = launch_to_menu(d, log, released);
  run->frames(30);
  EXPECT_EQ(run->screen(), "menu");
  EXPECT_EQ(run->state_at("game_state.room_pre"), rm_start);
  // The routing frame and the frame on swap show the photograph alone, then ten steps.
  std::vector<double> alphas;
  for (const auto& f : log.frames) alphas.push_back(f.live_alpha);
  const std::vector<double> want{0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  ASSERT_EQ(alphas.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(alphas[i], want[i], 1e-9) << i;
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    EXPECT_TRUE(log.frames[i].draw_photo);
    EXPECT_EQ(log.photos[i], 41);
    EXPECT_FALSE(log.frames[i].blur);
  }
  EXPECT_EQ(log.made, 1);
  EXPECT_EQ(log.deleted, 1);
  // Sprites were released once, on swap, after the old screen's entities had gone.
  EXPECT_EQ(released.calls, 1);
  EXPECT_EQ(released.screen, "swap");
  EXPECT_EQ(released.start_entities, 0u);
  EXPECT_EQ(run->count<swap_room>(), 0u);
  EXPECT_TRUE(run->c().automatic_present_on);
  EXPECT_TRUE(run->gfx().auto_present());
}

TEST(transitions, slide_takes_twenty_five_steps_sharp_at_both_ends) {
  test::temp_dir d;
  drawing_log log;
  release_log released;
  auto run = launch_to_menu(d, log, released);
  run->frames(30);
  log = {};
  room_goto_ext(run->c(), rm_pixters, 1, 1);
  run->frames(40);
  EXPECT_EQ(run->screen(), "pixters");
  EXPECT_EQ(run->state_at("game_state.room_pre"), rm_menu);
  // The request frame and the frame on swap at pos 0, then 0.04 to 0.96: the 25th step ends it.
  ASSERT_EQ(log.frames.size(), 26u);
  EXPECT_EQ(log.frames.front().blur_lvl, 0.0);
  EXPECT_EQ(log.frames[1].blur_lvl, 0.0);
  EXPECT_GT(log.frames[13].blur_lvl, 19.0);  // strongest half-way
  double prev_x = log.frames.front().photo_x;
  for (const auto& f : log.frames) {
    EXPECT_TRUE(f.clear_black);
    EXPECT_TRUE(f.blur);
    EXPECT_LE(f.photo_x, prev_x);  // the old screen only ever moves left
    prev_x = f.photo_x;
  }
  EXPECT_EQ(log.deleted, 1);
  EXPECT_EQ(run->count<swap_room>(), 0u);
}

TEST(transitions, without_a_game_image_only_the_new_screen_is_composed_with_the_same_timing) {
  test::temp_dir d;
  drawing_log log;
  log.no_game_image = true;
  release_log released;
  auto run = launch_to_menu(d, log, released);
  run->frames(30);
  EXPECT_EQ(run->screen(), "menu");
  ASSERT_EQ(log.frames.size(), 11u);
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    EXPECT_FALSE(log.frames[i].draw_photo);
    EXPECT_EQ(log.photos[i], -1);
  }
  EXPECT_EQ(log.deleted, 0);
}

TEST(transitions, a_change_during_a_transition_replaces_it) {
  test::temp_dir d;
  drawing_log log;
  release_log released;
  auto run = launch_to_menu(d, log, released);
  run->frames(5);  // the fade into the menu is under way
  ASSERT_EQ(run->count<swap_room>(), 1u);
  room_goto_ext(run->c(), rm_parental, 0, 1);
  EXPECT_EQ(run->count<swap_room>(), 1u);
  run->frames(30);
  EXPECT_EQ(run->screen(), "parental");
  EXPECT_EQ(run->count<swap_room>(), 0u);
  EXPECT_EQ(log.made, log.deleted);
  EXPECT_TRUE(run->gfx().auto_present());
}

TEST(transitions, menu_detours_to_the_age_gate_once) {
  test::temp_dir d;
  drawing_log log;
  release_log released;
  auto run = launch_to_menu(d, log, released);
  run->set_state("show_age_window", 1);
  run->frames(30);
  EXPECT_EQ(run->screen(), "age_input");
  EXPECT_EQ(run->state_at("game_state.show_age_window"), 2);
  EXPECT_EQ(run->state_at("game_state.next_room"), rm_menu);
  EXPECT_EQ(released.calls, 1);      // the detour itself releases nothing
  run->w().goto_screen(rm_menu);     // the age gate's own way back
  run->frames(30);
  EXPECT_EQ(run->screen(), "menu");
}

// A screen that paints the whole game image one colour.
class painter final : public entity {
 public:
  const char* type_name() const override { return "painter"; }
  void on_draw() override { ctx(*this).gfx().clear(colour, 1); }
  std::uint32_t colour = 0x0000FF;  // red
};

TEST(transitions, the_window_shows_the_photograph_first_and_frees_it_at_the_end) {
  test::temp_dir d;
  store(d, {{"lang", "en"}, {"pixt_intro", 0}});
  test::game_setup setup;
  setup.data_dir = d.path();
  test::game_harness run(setup);
  run.frames(30);
  ASSERT_EQ(run.screen(), "menu");
  run.w().first<bg>()->visible = false;  // the new screens stay black
  run.w().create<painter>(0, 0, -1000);  // over the menu's own pictures
  run.frames(2);
  auto centre = [&] {
    const auto img = run.window_image();
    const auto* p = img.at(img.width / 2, img.height / 2);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  ASSERT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  // A screen of the test's own that shows nothing.
  constexpr int blank_screen = 99;
  run.w().register_screen(blank_screen, "blank", [](world&) {});
  room_goto_ext(run.c(), blank_screen, 0, 1);
  const int photo = run.w().first<swap_room>()->photo;
  // The photograph is a surface of its own.
  ASSERT_TRUE(run.gfx().surface_exists(photo));
  run.frames(2);
  // On swap the live image is already black, yet the window still shows the old screen.
  EXPECT_EQ(run.screen(), "blank");
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  run.frames(5);  // pos 0.5
  EXPECT_NEAR(centre()[0], 128, 20);
  run.frames(10);
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_FALSE(run.gfx().surface_exists(photo));

  // The slide: at pos 0 the unblurred old screen still fills the window.
  run.w().create<painter>(0, 0, 0);
  run.frames(2);
  room_goto_ext(run.c(), rm_menu, 1, 1);
  run.frames(2);
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  run.frames(30);
  EXPECT_EQ(run.screen(), "menu");
  // The old screen is gone; the menu's preview now fills the centre.
  EXPECT_NE(centre(), (std::array<int, 3>{255, 0, 0}));
  EXPECT_GE(run.gfx().shader("shd_hrz_blur"), 0);
  for (const auto& line : run.log())
    EXPECT_EQ(line.find("shd_hrz_blur"), std::string::npos) << line;
}

}  // namespace
}  // namespace px
