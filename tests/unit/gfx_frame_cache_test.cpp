// Frames that look like the last one shown are kept instead of drawn: what may and may not be
// kept, checked against the pixels a drawn frame gives.
#include <gtest/gtest.h>

#include <utility>

#include "gfx_fixture.hpp"

namespace px {
namespace {

using test::rgba;

class gfx_frame_cache : public test::gfx_test {
 protected:
  // One frame as the world runs it, drawing `body` into the game image.
  template <class F>
  void frame(F&& body) {
    gfx->begin_draw();
    body();
    gfx->begin_gui();
    gfx->compose();
    gfx->present();
  }
  rgba window_pixel(int x, int y) {
    const gfx::rgba_image img = gfx->read_window();
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(gfx_frame_cache, a_frame_like_the_last_is_kept_and_any_change_is_drawn) {
  const int red =
      gfx->sprite_from_image(gfx::make_image(8, 8, gfx::make_colour(255, 0, 0), 255), 1, 0, 0);
  double x = 10;
  auto draw = [&] { gfx->draw_sprite(red, 0, x, 10); };
  frame(draw);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
  frame(draw);
  EXPECT_FALSE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(window_pixel(12, 12), (rgba{255, 0, 0, 255}));
  // A read of the window between frames does not make the next one differ.
  frame(draw);
  EXPECT_FALSE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(window_pixel(12, 12), (rgba{255, 0, 0, 255}));

  x = 40;  // moved
  frame(draw);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(window_pixel(12, 12), (rgba{0, 0, 0, 255}));
  EXPECT_EQ(window_pixel(42, 12), (rgba{255, 0, 0, 255}));

  // Same draws, another clear colour; then a uniform of a shader the frame uses.
  gfx->set_clear_colour(gfx::make_colour(0, 0, 255));
  frame(draw);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(window_pixel(2, 2), (rgba{0, 0, 255, 255}));

  gfx->set_redraw_always(true);
  frame(draw);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
}

TEST_F(gfx_frame_cache, a_change_in_a_few_draws_redraws_only_their_rectangle_exactly) {
  gfx->set_clear_colour(gfx::make_colour(30, 40, 50));
  gfx::rgba_image bg = gfx::make_image(1024, 575);
  for (int y = 0; y < 575; ++y)
    for (int x = 0; x < 1024; ++x) {
      std::uint8_t* p = bg.at(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(128 + (x & 127));
    }
  const int back = gfx->sprite_from_image(std::move(bg), 1, 0, 0);
  const int ball = gfx->sprite_from_image(gfx::make_image(20, 20, gfx::c_white, 160), 1, 10, 10);
  double x = 100, angle = 0;
  std::uint32_t tint = gfx::make_colour(255, 200, 0);
  auto draw = [&] {
    gfx->draw_sprite(back, 0, 0, 0);
    gfx->draw_sprite_ext(ball, 0, x, 200, 1.5, 1, angle, tint, 0.7);
    gfx->draw_sprite_ext(ball, 0, 600, 300, 1, 1, 0, gfx::c_white, 0.5);  // over it, unchanged
  };
  frame(draw);
  frame(draw);
  ASSERT_FALSE(gfx->last_frame_stats().redrawn);
  struct change {
    double x, angle;
    std::uint32_t tint;
  };
  for (change c : {change{130.5, 0, tint}, change{130.5, 33, tint},
                   change{590, 10, gfx::make_colour(0, 90, 255)}}) {
    x = c.x;
    angle = c.angle;
    tint = c.tint;
    frame(draw);
    const gfx::frame_stats partial = gfx->last_frame_stats();
    EXPECT_TRUE(partial.redrawn);
    EXPECT_GT(partial.redrawn_pixels, 0);
    EXPECT_LT(partial.redrawn_pixels, 1024 * 575 / 8);  // both balls: one batch
    const gfx::rgba_image kept = gfx->read_window();
    gfx->set_redraw_always(true);
    frame(draw);
    gfx->set_redraw_always(false);
    EXPECT_EQ(gfx->last_frame_stats().redrawn_pixels, 1024 * 575);
    EXPECT_TRUE(kept.pixels == gfx->read_window().pixels) << "at x " << c.x;
  }
}

// A transition: the window composed each frame from a photograph and the game image, which
// stands still underneath and is kept, also through the frame that frees the photograph.
TEST_F(gfx_frame_cache, a_composition_over_a_still_game_image_keeps_the_game_image) {
  gfx::rgba_image bg = gfx::make_image(1024, 575);
  for (int y = 0; y < 575; ++y)
    for (int x = 0; x < 1024; ++x) {
      std::uint8_t* p = bg.at(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = 255;
    }
  const int back = gfx->sprite_from_image(std::move(bg), 1, 0, 0);
  const int ball = gfx->sprite_from_image(gfx::make_image(20, 20, gfx::c_white, 200), 1, 10, 10);
  int photo = gfx->surface_create(1024, 575);
  gfx->push_target(photo);
  gfx->clear(gfx::make_colour(200, 0, 100), 1);
  gfx->pop_target();
  double ball_x = 100, alpha = 0;
  bool free_photo = false;
  gfx->set_composer([&] {
    gfx->set_blend(gfx::blend_mode::off);
    if (gfx->surface_exists(photo))
      gfx->draw_surface_stretched(photo, 0, 0, 1024, 575, gfx::c_white, 1);
    gfx->set_blend(gfx::blend_mode::normal);
    gfx->draw_surface_stretched(gfx->application_surface(), 0, 0, 1024, 575, gfx::c_white, alpha);
    if (free_photo) gfx->surface_free(std::exchange(photo, -1));
  });
  auto draw = [&] {
    gfx->draw_sprite(back, 0, 0, 0);
    gfx->draw_sprite(ball, 0, ball_x, 200);
  };
  frame(draw);
  frame(draw);
  ASSERT_FALSE(gfx->last_frame_stats().redrawn);

  struct step {
    bool composed;
    double alpha, ball_x;
    bool free_photo;
    bool game_image_kept;
  };
  const step steps[] = {
      {true, 0.1, 100, false, true},  {true, 0.4, 100, false, true},
      {true, 0.5, 300, false, false},  // the ball moves under the fade: its rectangle only
      {true, 0.8, 300, true, true},   {false, 1, 300, false, true},
  };
  for (const step& st : steps) {
    gfx->set_auto_present(!st.composed);
    alpha = st.alpha;
    ball_x = st.ball_x;
    free_photo = st.free_photo;
    frame(draw);
    const gfx::frame_stats stats = gfx->last_frame_stats();
    if (st.game_image_kept) {
      EXPECT_EQ(stats.redrawn_pixels, 0) << "at alpha " << st.alpha;
    } else {
      EXPECT_GT(stats.redrawn_pixels, 0);
      EXPECT_LT(stats.redrawn_pixels, 1024 * 575 / 4);
    }
    const gfx::rgba_image kept = gfx->read_window();
    // The same frame drawn whole, from a photograph made again if this frame freed it.
    if (st.free_photo) {
      photo = gfx->surface_create(1024, 575);
      gfx->push_target(photo);
      gfx->clear(gfx::make_colour(200, 0, 100), 1);
      gfx->pop_target();
    }
    gfx->set_redraw_always(true);
    frame(draw);
    gfx->set_redraw_always(false);
    EXPECT_TRUE(kept.pixels == gfx->read_window().pixels) << "at alpha " << st.alpha;
    free_photo = false;
    if (st.free_photo) gfx->surface_free(std::exchange(photo, -1));
  }
}

TEST_F(gfx_frame_cache, surfaces_drawn_between_frames_or_kept_across_them_are_drawn) {
  const int surf = gfx->surface_create(16, 16);
  const int dot = gfx->sprite_from_image(gfx::make_image(4, 4, gfx::c_white, 255), 1, 0, 0);
  auto paint_surface = [&](std::uint32_t colour) {
    gfx->push_target(surf);
    gfx->clear(colour, 1);
    gfx->pop_target();
  };
  auto show = [&] { gfx->draw_surface_ext(surf, 0, 0, 1, 1, gfx::c_white, 1); };
  paint_surface(gfx::make_colour(0, 255, 0));
  frame(show);
  frame(show);
  EXPECT_FALSE(gfx->last_frame_stats().redrawn);
  // Changed outside the frame: the frame samples new content.
  paint_surface(gfx::make_colour(255, 0, 0));
  frame(show);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(window_pixel(3, 3), (rgba{255, 0, 0, 255}));

  // A surface drawn on every frame without a clear grows every frame: never kept.
  const int trail = gfx->surface_create(16, 16);
  auto grow = [&] {
    gfx->push_target(trail);
    gfx->set_blend(gfx::blend_mode::add);
    gfx->draw_sprite_ext(dot, 0, 0, 0, 1, 1, 0, gfx::make_colour(40, 0, 0), 1);
    gfx->set_blend(gfx::blend_mode::normal);
    gfx->pop_target();
    gfx->draw_surface_ext(trail, 0, 0, 1, 1, gfx::c_white, 1);
  };
  for (int i = 0; i < 3; ++i) frame(grow);
  EXPECT_TRUE(gfx->last_frame_stats().redrawn);
  EXPECT_EQ(pixel(trail, 1, 1)[0], 120);
}

}  // namespace
}  // namespace px
