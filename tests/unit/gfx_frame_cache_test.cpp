// Frames that look like the last one shown are kept instead of drawn: what may and may not be
// kept, checked against the pixels a drawn frame gives.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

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
  // A full-screen picture in which every pixel differs from its neighbours, translucent in
  // stripes when asked.
  int background(bool translucent) {
    gfx::rgba_image bg = gfx::make_image(1024, 575);
    for (int y = 0; y < 575; ++y)
      for (int x = 0; x < 1024; ++x) {
        std::uint8_t* p = bg.at(x, y);
        p[0] = static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = static_cast<std::uint8_t>(x ^ y);
        p[3] = translucent ? static_cast<std::uint8_t>(128 + (x & 127)) : 255;
      }
    return gfx->sprite_from_image(std::move(bg), 1, 0, 0);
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
  const int back = background(true);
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

// Only the triangles of a batch that moved, and draws that came or went between unchanged
// ones, are drawn again; the picture is the one a full redraw gives.
TEST_F(gfx_frame_cache, moved_triangles_and_draws_that_come_or_go_redraw_only_their_rectangle) {
  gfx->set_clear_colour(gfx::make_colour(30, 40, 50));
  gfx::rgba_image art = gfx::make_image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = art.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(y * 4);
      p[2] = 90;
      p[3] = static_cast<std::uint8_t>(100 + x);
    }
  const int tex = gfx->sprite_from_image(std::move(art), 1, 0, 0);
  const int other = gfx->sprite_from_image(gfx::make_image(8, 8, gfx::c_white, 200), 1, 0, 0);
  const int top = gfx->sprite_from_image(gfx::make_image(8, 8, gfx::c_black, 100), 1, 0, 0);
  // Eight quads in one batch, side by side and overlapping; quad 5 moves or changes tint.
  double dx = 0;
  std::uint32_t tint = gfx::c_white;
  bool extra = false;
  auto draw = [&] {
    std::vector<gfx::mesh_vertex> v;
    std::vector<std::uint16_t> idx;
    for (int q = 0; q < 8; ++q) {
      const float x = 40.f + 100.f * float(q) + (q == 5 ? float(dx) : 0.f), y = 100, s = 120;
      const auto base = static_cast<std::uint16_t>(v.size());
      const std::uint32_t c = q == 5 ? tint : gfx::c_white;
      v.push_back({x, y, 0, 0, c, 0.9f});
      v.push_back({x + s, y, 1, 0, c, 0.9f});
      v.push_back({x + s, y + s, 1, 1, c, 0.9f});
      v.push_back({x, y + s, 0, 1, c, 0.9f});
      for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(base + i));
    }
    gfx->draw_triangles(tex, 0, v, idx);
    if (extra) gfx->draw_sprite_ext(other, 0, 300, 400, 4, 4, 0, gfx::c_white, 1);
    gfx->draw_sprite_ext(top, 0, 250, 380, 40, 10, 0, gfx::c_white, 0.8);  // over both
  };
  frame(draw);
  frame(draw);
  ASSERT_FALSE(gfx->last_frame_stats().redrawn);
  struct change {
    const char* what;
    double dx;
    std::uint32_t tint;
    bool extra;
    int most_pixels;
  };
  for (change c : {change{"one quad moved", 7.5, gfx::c_white, false, 140 * 130},
                   change{"one quad tinted", 7.5, gfx::make_colour(255, 0, 0), false, 130 * 130},
                   change{"a draw came", 7.5, gfx::make_colour(255, 0, 0), true, 40 * 40},
                   change{"a draw went", 7.5, gfx::make_colour(255, 0, 0), false, 40 * 40}}) {
    dx = c.dx;
    tint = c.tint;
    extra = c.extra;
    frame(draw);
    const gfx::frame_stats partial = gfx->last_frame_stats();
    EXPECT_TRUE(partial.redrawn) << c.what;
    EXPECT_GT(partial.redrawn_pixels, 0) << c.what;
    EXPECT_LE(partial.redrawn_pixels, c.most_pixels) << c.what;
    const gfx::rgba_image kept = gfx->read_window();
    gfx->set_redraw_always(true);
    frame(draw);
    gfx->set_redraw_always(false);
    EXPECT_TRUE(kept.pixels == gfx->read_window().pixels) << c.what;
  }
}

// Looks that come back (a blink's pulses) are copied back from kept pictures instead of drawn,
// showing what was drawn for that look; new content under the same draws is drawn anew.
TEST_F(gfx_frame_cache, frames_that_come_back_are_copied_back_and_show_what_was_drawn) {
  const int back = gfx->sprite_from_image(gfx::make_image(64, 64, gfx::c_white, 255), 1, 0, 0);
  const int card = gfx->surface_create(32, 32);
  auto paint_card = [&](std::uint32_t colour) {
    gfx->push_target(card);
    gfx->clear(colour, 1);
    gfx->pop_target();
  };
  paint_card(gfx::make_colour(0, 200, 0));
  double shade = 0;
  auto draw = [&] {
    gfx->draw_sprite_ext(back, 0, 100, 100, 4, 4, 0, gfx::make_colour(90, 90, 90), 1);
    gfx->draw_sprite_ext(back, 0, 150, 150, 1, 1, 0, gfx::c_black, shade);  // the blink
    gfx->draw_surface_ext(card, 120, 120, 1, 1, gfx::c_white, 0.5);         // over it
    gfx->draw_sprite_ext(back, 0, 600, 300, 1, 1, 0, gfx::c_white, 1);
  };
  frame(draw);
  frame(draw);
  const std::vector<int> pulse{1, 2, 3, 2, 1, 0};
  // Runs the pulses; the frames of the last one that were copied back.
  auto run_pulses = [&](int pulses, std::map<int, gfx::rgba_image>& first) {
    int remembered = 0;
    for (int p = 0; p < pulses; ++p) {
      remembered = 0;
      for (int step : pulse) {
        shade = 0.2 * step;
        frame(draw);
        const gfx::frame_stats st = gfx->last_frame_stats();
        remembered += st.remembered ? 1 : 0;
        gfx::rgba_image now = gfx->read_window();
        auto [at, fresh] = first.try_emplace(step, now);
        if (fresh) {
          EXPECT_FALSE(st.remembered) << "step " << step;
        } else {
          EXPECT_TRUE(at->second.pixels == now.pixels) << "pulse " << p << " step " << step;
        }
      }
    }
    return remembered;
  };
  std::map<int, gfx::rgba_image> first;
  EXPECT_EQ(run_pulses(3, first), 6);
  // The card changes between frames: the same draws now show it, drawn, not recalled.
  paint_card(gfx::make_colour(200, 0, 0));
  std::map<int, gfx::rgba_image> after;
  EXPECT_EQ(run_pulses(2, after), 6);
  EXPECT_FALSE(first.at(2).pixels == after.at(2).pixels);
}

// A blink after a long still (a hint) is kept from its first frame, the still picture with it,
// and the pictures stay through the still, so the next blink draws nothing.
TEST_F(gfx_frame_cache, a_blink_after_a_still_is_kept_from_its_first_frame_and_across_stills) {
  const int bg = background(false);
  const int back = gfx->sprite_from_image(gfx::make_image(64, 64, gfx::c_white, 255), 1, 0, 0);
  double shade = 0;
  auto draw = [&] {
    gfx->draw_sprite(bg, 0, 0, 0);
    if (shade > 0) gfx->draw_sprite_ext(back, 0, 300, 200, 3, 3, 0, gfx::c_black, shade);
  };
  std::map<int, gfx::rgba_image> drawn;  // each look's picture as drawn
  // One blink after `still` frames at rest; how many of its frames were drawn.
  auto blink = [&](int still) {
    shade = 0;
    for (int i = 0; i < still; ++i) frame(draw);
    int drew = 0;
    for (int step : {1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}) {
      shade = 0.2 * step;
      frame(draw);
      const gfx::frame_stats st = gfx->last_frame_stats();
      drew += st.redrawn && !st.remembered ? 1 : 0;
      gfx::rgba_image now = gfx->read_window();
      auto [at, fresh] = drawn.try_emplace(step, now);
      if (fresh) {
        EXPECT_FALSE(st.remembered) << "step " << step;
      } else {
        EXPECT_TRUE(at->second.pixels == now.pixels) << "step " << step;
      }
    }
    return drew;
  };
  drawn.emplace(0, gfx::rgba_image{});
  shade = 0;
  frame(draw);
  drawn[0] = gfx->read_window();
  EXPECT_EQ(blink(60), 3);  // the first rise only; the still look comes back from its picture
  EXPECT_EQ(blink(600), 0);
  // A short pause is no still: the pictures kept from before still serve.
  EXPECT_EQ(blink(5), 0);
}

// The screen a tap leaves behind: its press animation repeated (so its pictures were kept),
// then the next screen came in drawn whole. A blink there after a still is kept as on a
// screen opened without a tap, not crowded out by pictures that never come back.
TEST_F(gfx_frame_cache, a_blink_after_a_screen_change_is_kept_like_one_after_a_still) {
  const int bg = background(false);
  const int back = gfx->sprite_from_image(gfx::make_image(64, 64, gfx::c_white, 255), 1, 0, 0);
  double shade = 0, shift = 0;
  auto draw = [&] {
    gfx->draw_sprite(bg, 0, shift, 0);
    if (shade > 0) gfx->draw_sprite_ext(back, 0, 300, 200, 3, 3, 0, gfx::c_black, shade);
  };
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < 8; ++k) {
      shift = k;
      frame(draw);
    }
  for (int k = 0; k < 12; ++k) {
    shift = 100 + k;
    frame(draw);
  }
  std::map<int, gfx::rgba_image> drawn;
  auto blink = [&] {
    shade = 0;
    for (int i = 0; i < 60; ++i) frame(draw);
    if (drawn.empty()) drawn.emplace(0, gfx->read_window());
    int drew = 0;
    for (int step : {1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}) {
      shade = 0.2 * step;
      frame(draw);
      const gfx::frame_stats st = gfx->last_frame_stats();
      drew += st.redrawn && !st.remembered ? 1 : 0;
      gfx::rgba_image now = gfx->read_window();
      auto [at, fresh] = drawn.try_emplace(step, now);
      if (!fresh) {
        EXPECT_TRUE(at->second.pixels == now.pixels) << "step " << step;
      }
    }
    return drew;
  };
  EXPECT_EQ(blink(), 3);
  EXPECT_EQ(blink(), 0);
}

// Frames at rest build the driver's programs ahead (drawing elsewhere, outside the frame's
// work): what the next changed frame shows is what a renderer that never rested draws.
TEST_F(gfx_frame_cache, a_change_after_a_long_rest_draws_as_without_the_rest) {
  const int bg = background(true);
  const int back = gfx->sprite_from_image(gfx::make_image(64, 64, gfx::c_white, 255), 1, 0, 0);
  const int fill = gfx->shader("shd_obFill");
  ASSERT_GE(fill, 0);
  double x = 300;
  auto draw = [&] {
    gfx->draw_sprite(bg, 0, 0, 0);
    gfx->set_blend(gfx::blend_mode::separate_alpha);
    gfx->shader_set(fill);
    gfx->set_uniform_f("v_fcol", 0.2f, 0.6f, 0.9f);
    gfx->draw_sprite_ext(back, 0, x, 200, 2, 2, 0, gfx::c_white, 0.7);
    gfx->shader_reset();
    gfx->set_blend(gfx::blend_mode::normal);
    gfx->draw_sprite_ext(back, 0, x + 40, 260, 1, 1, 30, gfx::make_colour(200, 40, 40), 0.5);
  };
  for (int i = 0; i < 60; ++i) frame(draw);
  x = 340;
  frame(draw);
  ASSERT_TRUE(gfx->last_frame_stats().redrawn);
  const gfx::rgba_image after_rest = gfx->read_window();
  gfx->set_redraw_always(true);
  frame(draw);
  EXPECT_TRUE(after_rest.pixels == gfx->read_window().pixels);
}

// A transition: the window composed each frame from a photograph and the game image, which
// stands still underneath and is kept, also through the frame that frees the photograph.
TEST_F(gfx_frame_cache, a_composition_over_a_still_game_image_keeps_the_game_image) {
  const int back = background(false);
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
