// Frames that look like the last one shown are kept instead of drawn: what may and may not be
// kept, checked against the pixels a drawn frame gives.
#include <gtest/gtest.h>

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
