// Sprites: frames, origin, the exact alpha mask, meshes and the default entity draw.
#include "gfx_fixture.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/world_hooks.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

using gfx::make_colour;
constexpr std::uint32_t red = make_colour(255, 0, 0);

// A strip of `frames` frames of w x h; frame f is filled with the grey level 40 * (f + 1).
gfx::rgba_image strip(int frames, int w, int h) {
  gfx::rgba_image img = gfx::make_image(frames * w, h);
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = img.at(f * w + x, y);
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(40 * (f + 1));
        p[3] = 255;
      }
    }
  }
  return img;
}

TEST_F(gfx_test, sprite_frames_from_a_strip_and_from_numbered_files) {
  temp_dir dir;
  std::string error;
  const std::string strip_file = (dir.path() / "strip.png").string();
  ASSERT_TRUE(gfx::save_png(strip_file, strip(3, 4, 2), error));
  const int s = gfx->sprite_add(strip_file, 3, 0, 0, error);
  ASSERT_NE(s, gfx::no_sprite) << error;
  EXPECT_EQ(gfx->sprite_frames(s), 3);
  EXPECT_EQ(gfx->sprite_width(s), 4);
  EXPECT_EQ(gfx->sprite_add(strip_file, 5, 0, 0, error), gfx::no_sprite);  // 12 / 5

  std::vector<std::string> files;
  for (int f = 0; f < 2; ++f) {
    files.push_back((dir.path() / ("n_" + std::to_string(f) + ".png")).string());
    gfx::rgba_image one = gfx::crop(strip(3, 4, 2), f * 4 + 4, 0, 4, 2);  // frames 1, 2
    ASSERT_TRUE(gfx::save_png(files.back(), one, error));
  }
  const int n = gfx->sprite_add_frames(files, 0, 0, error);
  ASSERT_NE(n, gfx::no_sprite) << error;
  EXPECT_EQ(gfx->sprite_frames(n), 2);

  const int surf = gfx->surface_create(20, 2);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->draw_sprite(s, 1, 0, 0);     // frame 1
  gfx->draw_sprite(s, 5.7, 4, 0);   // wraps to frame 2
  gfx->draw_sprite(s, -1, 8, 0);    // wraps to frame 2
  gfx->draw_sprite(n, 0, 12, 0);    // numbered frame 0 = strip frame 1
  gfx->draw_sprite_part_ext(s, 2, 1, 0, 2, 2, 16, 0, 1, 1, gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 1, 1)[0], 80);
  EXPECT_EQ(pixel(surf, 5, 1)[0], 120);
  EXPECT_EQ(pixel(surf, 9, 1)[0], 120);
  EXPECT_EQ(pixel(surf, 13, 1)[0], 80);
  EXPECT_EQ(pixel(surf, 17, 0)[0], 120);
  EXPECT_EQ(pixel(surf, 18, 0)[3], 0);  // the part is two pixels wide
}

// A long animation wider than the GPU's texture limit wraps into rows and still draws, reads
// back and hit-tests frame by frame.
TEST_F(gfx_test, frames_wider_than_the_texture_limit_wrap_into_rows) {
  const int s = gfx->sprite_from_image(strip(6, 4000, 2), 6, 0, 0);
  ASSERT_NE(s, gfx::no_sprite);
  EXPECT_EQ(gfx->sprite_frames(s), 6);
  EXPECT_EQ(gfx->sprite_width(s), 4000);
  const int surf = gfx->surface_create(8, 2);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->draw_sprite(s, 5, 0, 0);
  gfx->draw_sprite_part_ext(s, 1, 10, 0, 2, 2, 4, 0, 1, 1, gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 1, 1)[0], 240);
  EXPECT_EQ(pixel(surf, 5, 0)[0], 80);
  EXPECT_EQ(gfx->sprite_image(s, 4).at(3999, 1)[0], 200);
  EXPECT_TRUE(gfx->sprite_pixel_opaque(s, 5, 3999, 1));
}

TEST_F(gfx_test, exact_alpha_mask_under_scale_and_rotation) {
  // 4 x 4 with only the top-left 2 x 2 opaque; origin at the centre.
  gfx::rgba_image img = gfx::make_image(4, 4);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) img.at(x, y)[3] = 255;
  }
  img.at(3, 3)[3] = 1;  // the faintest pixel still counts
  const int s = gfx->sprite_from_image(img, 1, 2, 2);
  EXPECT_TRUE(gfx->sprite_pixel_opaque(s, 0, 1, 1));
  EXPECT_TRUE(gfx->sprite_pixel_opaque(s, 0, 3, 3));
  EXPECT_FALSE(gfx->sprite_pixel_opaque(s, 0, 2, 1));
  EXPECT_FALSE(gfx->sprite_pixel_opaque(s, 0, 4, 0));
  const gfx::rect box = gfx->sprite_bbox(s);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 4);

  struct hit_case {
    double xs, ys, angle, px, py;
    bool hit;
  };
  const hit_case cases[] = {
      {1, 1, 0, 99, 99, true},     // drawn at (100, 100): pixel (1, 1)
      {1, 1, 0, 100.5, 99, false}, // pixel (2, 1)
      {2, 2, 0, 97, 97, true},     // doubled: the opaque square spans 96..100
      {2, 2, 0, 101, 97, false},
      {-1, 1, 0, 101, 99, true},   // mirrored: the opaque square is right of the origin
      {1, 1, 90, 99, 101, true},   // turned 90 counter-clockwise: top-left goes bottom-left
      {1, 1, 90, 99, 99, false},
  };
  for (const hit_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xs << " " << c.angle << " " << c.px << "," << c.py);
    EXPECT_EQ(gfx->sprite_hit(s, 0, 100, 100, c.xs, c.ys, c.angle, c.px, c.py), c.hit);
  }
  // The drawn picture agrees with the mask for the rotated case.
  const int surf = gfx->surface_create(8, 8);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->draw_sprite_ext(s, 0, 4, 4, 1, 1, 90, gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 3, 5)[3], 255);
  EXPECT_EQ(pixel(surf, 3, 3)[3], 0);
}

TEST_F(gfx_test, missing_sprites_are_harmless_and_the_placeholder_stays) {
  const int ph = gfx->placeholder_sprite();
  ASSERT_TRUE(gfx->sprite_exists(ph));
  gfx->sprite_delete(ph);
  EXPECT_TRUE(gfx->sprite_exists(ph));
  EXPECT_GT(gfx->sprite_width(ph), 0);
  const int s = gfx->sprite_from_image(strip(1, 2, 2), 1, 0, 0);
  gfx->sprite_delete(s);
  EXPECT_FALSE(gfx->sprite_exists(s));
  EXPECT_EQ(gfx->sprite_frames(s), 0);
  const int again = gfx->sprite_from_image(strip(1, 2, 2), 1, 0, 0);
  EXPECT_NE(again, s);  // a stale id never finds a newer picture
  const int surf = gfx->surface_create(4, 4);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->draw_sprite(s, 0, 0, 0);
  gfx->draw_sprite(-1, 0, 0, 0);
  gfx->draw_sprite_stretched_ext(999, 0, 0, 0, 4, 4, gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 1, 1)[3], 0);
  EXPECT_EQ(gfx->sprite_from_rgba(nullptr, 4, 4, 0, 0), gfx::no_sprite);
}

TEST_F(gfx_test, meshes_carry_per_vertex_colour_and_alpha) {
  const int tex = gfx->sprite_from_image(strip(2, 2, 2), 2, 0, 0);  // frame 1 is grey 80
  const int surf = gfx->surface_create(4, 2);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->set_blend(gfx::blend_mode::off);
  const gfx::mesh_vertex left[] = {{0, 0, 0, 0, red, 1}, {2, 0, 1, 0, red, 1},
                                   {2, 2, 1, 1, red, 1}, {0, 2, 0, 1, red, 1}};
  const gfx::mesh_vertex right[] = {{2, 0, 0, 0, gfx::c_white, 0.5f},
                                    {4, 0, 1, 0, gfx::c_white, 0.5f},
                                    {4, 2, 1, 1, gfx::c_white, 0.5f}};
  const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  const std::uint16_t tri_and_bad[] = {0, 1, 2, 0, 1, 9};  // the second triangle is dropped
  gfx->draw_triangles(gfx::no_sprite, 0, left, quad);
  gfx->draw_triangles(tex, 1, right, tri_and_bad);
  gfx->set_blend(gfx::blend_mode::normal);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 0, 1), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(surf, 3, 0), (rgba{80, 80, 80, 128}));
  EXPECT_EQ(pixel(surf, 2, 1)[3], 0);  // below the triangle's diagonal
}

// A sprite drawn by code, as a skeleton would be.
class square_sprite final : public gfx::custom_sprite {
 public:
  int width() const override { return 2; }
  int height() const override { return 2; }
  int frames() const override { return 4; }
  void draw(gfx::renderer& r, double, double x, double y, double, double, double,
            std::uint32_t colour, double alpha) override {
    r.draw_rectangle(x, y, x + 2, y + 2, colour, alpha);
  }
};

class sprite_entity final : public entity {
 public:
  const char* type_name() const override { return "sprite_entity"; }
};

TEST_F(gfx_test, world_frames_draw_entities_and_animate_their_sprites) {
  world w;
  gfx::attach_to_world(*gfx, w);
  w.register_screen(1, "one", [](world&) {});
  w.start(1);
  gfx->set_port(1024, 575);
  const int tex = gfx->sprite_from_image(strip(3, 2, 2), 3, 0, 0);
  gfx->sprite_set_speed(tex, 0.5);
  auto& e = w.create<sprite_entity>(10, 20, 0);
  e.sprite_index = tex;
  auto& c = w.create<sprite_entity>(30, 20, 0);
  c.sprite_index = gfx->sprite_add_custom(std::make_unique<square_sprite>());
  c.image_blend = red;
  w.run_frame();
  EXPECT_DOUBLE_EQ(e.image_index, 0.5);  // half a frame per game frame
  EXPECT_DOUBLE_EQ(c.image_index, 1);
  const int app = gfx->application_surface();
  EXPECT_EQ(pixel(app, 11, 21)[0], 40);   // frame 0 while the index is 0.5
  EXPECT_EQ(pixel(app, 31, 21), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(gfx->read_window().width, 1024);
  EXPECT_GE(gfx->last_frame_stats().draw_calls, 2);  // two textures, plus the composition
  w.run_frame();
  w.run_frame();
  EXPECT_EQ(pixel(app, 11, 21)[0], 80);
  // Debug text draws through the same batch.
  gfx->begin_draw();
  gfx->draw_debug_text(0, 0, "x: 12\ny: 34", gfx::c_white, 1);
  gfx->flush();
  EXPECT_GT(gfx->debug_text_width("x: 12"), 0);
  EXPECT_GT(gfx->debug_text_height("a\nb"), gfx->debug_text_height("a"));
  w.clear();
  w.hooks() = frame_hooks{};
}

}  // namespace
}  // namespace px::test

namespace px::test {
namespace {

TEST_F(gfx_test, scaled_sprites_get_no_dark_fringe_from_transparent_pixels) {
  // A white square inside a transparent border, drawn at a scale that filters the edge.
  gfx::rgba_image img = gfx::make_image(8, 8);  // transparent black around
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  const int s = gfx->sprite_from_image(img, 1, 0, 0);
  const int surf = gfx->surface_create(8, 8);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->set_blend(gfx::blend_mode::off);
  gfx->draw_sprite_ext(s, 0, 0.3, 0.3, 0.745, 0.745, 0, gfx::c_white, 1);
  gfx->set_blend(gfx::blend_mode::normal);
  gfx->pop_target();
  gfx::rgba_image out;
  ASSERT_TRUE(gfx->surface_read(surf, 0, 0, 8, 8, out));
  int edge_pixels = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* p = out.at(x, y);
      if (p[3] > 0 && p[3] < 255) {
        ++edge_pixels;
        EXPECT_EQ(p[0], 255) << x << "," << y;  // partly transparent, still white
      }
    }
  }
  EXPECT_GT(edge_pixels, 0);  // the edge really was filtered
}

// A large picture that is mostly a transparent window (a frame) is drawn as the parts that
// show; over a busy background that must look exactly like the whole quad, and where a
// transparent pixel does change the image (blending off) the whole quad is still drawn.
TEST_F(gfx_test, a_large_frame_around_a_hole_draws_like_its_whole_quad) {
  constexpr int w = 240, h = 180, border = 16;  // ends on a cell edge
  gfx::rgba_image img = gfx::make_image(w, h);  // transparent inside
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge >= border) continue;
      std::uint8_t* p = img.at(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 200;
      p[3] = static_cast<std::uint8_t>(255 - edge * 15);  // soft towards the hole
    }
  }
  const int s = gfx->sprite_from_image(img, 1, 0, 0);
  constexpr int sw = 340, sh = 260;
  auto draw = [&](gfx::blend_mode blend, bool whole, int& triangles) {
    const int surf = gfx->surface_create(sw, sh);
    EXPECT_TRUE(gfx->push_target(surf));
    gfx->clear_zero();
    gfx->set_blend(gfx::blend_mode::off);
    for (int band = 0; band < sh; band += 10)
      gfx->draw_rectangle(0, band, sw, band + 10, make_colour(band % 256, 90, 30), false);
    gfx->set_blend(blend);
    gfx->flush();
    const int before = gfx->stats().triangles;
    if (whole)  // a part draw is always one quad
      gfx->draw_sprite_part_stretched(s, 0, 0, 0, w, h, 3.3, 2.7, w * 1.37, h * 1.37,
                                      gfx::c_white, 0.9);
    else
      gfx->draw_sprite_ext(s, 0, 3.3, 2.7, 1.37, 1.37, 0, gfx::c_white, 0.9);
    gfx->flush();
    triangles = gfx->stats().triangles - before;
    gfx->set_blend(gfx::blend_mode::normal);
    gfx->pop_target();
    gfx::rgba_image out;
    EXPECT_TRUE(gfx->surface_read(surf, 0, 0, sw, sh, out));
    return out;
  };
  for (const auto blend : {gfx::blend_mode::normal, gfx::blend_mode::off}) {
    int cut_triangles = 0, whole_triangles = 0;
    const gfx::rgba_image cut = draw(blend, false, cut_triangles);
    const gfx::rgba_image whole = draw(blend, true, whole_triangles);
    EXPECT_EQ(whole_triangles, 2);
    if (blend == gfx::blend_mode::off)
      EXPECT_EQ(cut_triangles, 2);  // the hole must be written
    else
      EXPECT_GT(cut_triangles, 2);
    int differ = 0, apart = 0;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x)
        for (int k = 0; k < 4; ++k) {
          const int d = std::abs(int(cut.at(x, y)[k]) - int(whole.at(x, y)[k]));
          differ += d > 0;
          apart = std::max(apart, d);
        }
    // Interpolating over smaller quads may round a filtered value the other way.
    EXPECT_LE(apart, 1) << int(blend);
    EXPECT_LT(differ, sw * sh * 4 / 1000) << int(blend);
  }
}

// A thumbnail drawn small keeps a texture only as large as the view shows it: drawn at full
// size it is soft until raised, sharp again when the view grows; its size and exact mask stay
// the file's.
TEST_F(gfx_test, a_picture_with_a_largest_scale_keeps_what_the_view_shows) {
  temp_dir dir;
  std::string error;
  // Red | blue halves, the top-left corner clear.
  gfx::rgba_image img = gfx::make_image(200, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = x < 100 ? 255 : 0;
      p[2] = x < 100 ? 0 : 255;
      p[3] = x < 10 && y < 10 ? 0 : 255;
    }
  }
  const std::string file = (dir.path() / "thumb.png").string();
  ASSERT_TRUE(gfx::save_png(file, img, error));
  const int s = gfx->sprite_add(file, 1, 0, 0, error, 0.25);
  ASSERT_NE(s, gfx::no_sprite) << error;
  EXPECT_EQ(gfx->sprite_width(s), 200);
  EXPECT_EQ(gfx->sprite_height(s), 100);
  EXPECT_FALSE(gfx->sprite_pixel_opaque(s, 0, 9, 9));
  EXPECT_TRUE(gfx->sprite_pixel_opaque(s, 0, 10, 9));
  EXPECT_EQ(gfx->sprite_image(s, 0).pixels, img.pixels);  // read from its file

  const int surf = gfx->surface_create(200, 100);
  // Whether the halves meet sharply when drawn at full size.
  auto sharp = [&] {
    gfx->push_target(surf);
    gfx->clear_zero();
    gfx->draw_sprite(s, 0, 0, 0);
    gfx->pop_target();
    return pixel(surf, 98, 50) == rgba{255, 0, 0, 255} && pixel(surf, 101, 50) == rgba{0, 0, 255, 255};
  };
  EXPECT_FALSE(sharp());
  // Small, it looks like the whole picture made small: mostly red on the left.
  gfx->push_target(surf);
  gfx->clear_zero();
  gfx->draw_sprite_ext(s, 0, 0, 0, 0.25, 0.25, 0, gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 12, 12), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(surf, 37, 12), (rgba{0, 0, 255, 255}));

  gfx->sprite_raise(s, 1);
  EXPECT_TRUE(sharp());
  gfx->sprite_unraise(s);
  EXPECT_FALSE(sharp());
  gfx->set_port(4096, 2300);  // four times the view: a quarter shows every pixel
  EXPECT_TRUE(sharp());
  gfx->set_port(1024, 575);
  EXPECT_TRUE(sharp());  // a smaller view keeps what it has
}

}  // namespace
}  // namespace px::test
