// Pictures decoded ahead on worker threads give the sprites a plain load gives, whatever the
// order they are asked for in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx_fixture.hpp"
#include "runtime/gfx/picture_prefetch.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

// Picture i: an opaque square of its own colour inside a transparent border (which the edge
// bleed fills), of its own size.
std::vector<std::string> write_pictures(const temp_dir& d, int n) {
  std::vector<std::string> paths;
  for (int i = 0; i < n; ++i) {
    const int w = 20 + 7 * i, h = 16 + 3 * i;
    gfx::rgba_image img = gfx::make_image(w, h);
    for (int y = 4; y < h - 4; ++y)
      for (int x = 5; x < w - 3; ++x) {
        std::uint8_t* p = img.at(x, y);
        p[0] = static_cast<std::uint8_t>(30 * i);
        p[1] = static_cast<std::uint8_t>(200 - 20 * i);
        p[2] = static_cast<std::uint8_t>(x * 9);
        p[3] = static_cast<std::uint8_t>(128 + y);
      }
    paths.push_back((d.path() / ("p" + std::to_string(i) + ".png")).string());
    std::string error;
    EXPECT_TRUE(gfx::save_png(paths.back(), img, error)) << error;
  }
  return paths;
}

TEST(picture_prefetch, pictures_match_a_plain_decode_in_any_order_and_serve_once) {
  temp_dir d;
  auto paths = write_pictures(d, 9);
  paths.push_back((d.path() / "missing.png").string());
  struct order_case {
    const char* name;
    std::vector<int> order;
  };
  const order_case cases[] = {
      {"in order", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"last first, past the window", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"some never taken", {2, 6}},
  };
  for (const auto& oc : cases) {
    gfx::picture_prefetch prefetch(paths, 3, 2);
    for (int i : oc.order) {
      gfx::prepared_picture got;
      ASSERT_TRUE(prefetch.take(paths[static_cast<std::size_t>(i)], got)) << oc.name << " " << i;
      gfx::rgba_image want;
      std::string error;
      const bool ok = gfx::load_png(paths[static_cast<std::size_t>(i)], want, error);
      ASSERT_EQ(got.ok, ok) << oc.name << " " << i;
      if (!ok) {
        EXPECT_EQ(got.error, error);
        continue;
      }
      const gfx::sprite_pixels px = gfx::alpha_and_bbox(want, want.width, want.height);
      gfx::bleed_edges(want, want.width, want.height, px.alpha);
      EXPECT_TRUE(got.image.pixels == want.pixels) << oc.name << " " << i;
      EXPECT_EQ(got.pixels.alpha, px.alpha);
      EXPECT_EQ(got.pixels.bbox.left, px.bbox.left);
      EXPECT_EQ(got.pixels.bbox.bottom, px.bbox.bottom);
      gfx::prepared_picture again;
      EXPECT_FALSE(prefetch.take(paths[static_cast<std::size_t>(i)], again)) << "served twice";
    }
    gfx::prepared_picture none;
    EXPECT_FALSE(prefetch.take((d.path() / "never_asked.png").string(), none));
  }  // each prefetch ends with pictures untaken or still decoding
}

TEST_F(gfx_test, a_prefetched_sprite_draws_as_a_plain_one) {
  temp_dir d;
  const auto paths = write_pictures(d, 4);
  std::string error;
  const int plain = gfx->sprite_add(paths[3], 1, 0, 0, error);
  gfx->prefetch_pictures(paths);
  const int ahead = gfx->sprite_add(paths[3], 1, 0, 0, error);
  ASSERT_GE(plain, 0);
  ASSERT_GE(ahead, 0);
  EXPECT_EQ(gfx->sprite_width(ahead), gfx->sprite_width(plain));
  const gfx::rect a = gfx->sprite_bbox(ahead), b = gfx->sprite_bbox(plain);
  EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
  // Scaled up, so filtering reaches the bled edge.
  auto drawn = [&](int sprite) {
    const int s = gfx->surface_create(200, 120);
    gfx->push_target(s);
    gfx->clear(gfx::c_black, 0);
    gfx->draw_sprite_ext(sprite, 0, 3.5, 2.5, 4.3, 3.7, 0, gfx::c_white, 1);
    gfx->pop_target();
    gfx::rgba_image img;
    EXPECT_TRUE(gfx->surface_read(s, 0, 0, 200, 120, img));
    gfx->surface_free(s);
    return img.pixels;
  };
  EXPECT_TRUE(drawn(ahead) == drawn(plain));
  gfx->drop_prefetched();
  EXPECT_GE(gfx->sprite_add(paths[1], 1, 0, 0, error), 0) << error;  // loaded from the file
}

// A screen change releases every picture and the next screen loads some of the same files at
// once: those come back from the released texture, unless the file changed meanwhile.
TEST_F(gfx_test, a_picture_released_and_loaded_again_shows_the_file_as_it_is_now) {
  temp_dir d;
  const std::string file = (d.path() / "bg.png").string();
  auto write = [&](std::uint8_t red) {
    std::string error;
    ASSERT_TRUE(
        gfx::save_png(file, gfx::make_image(8, 8, gfx::make_colour(red, 0, 0), 255), error));
  };
  auto red_of = [&](int sprite) {
    const int s = gfx->surface_create(8, 8);
    gfx->push_target(s);
    gfx->clear(gfx::c_black, 1);
    gfx->draw_sprite(sprite, 0, 0, 0);
    gfx->pop_target();
    const int red = pixel(s, 4, 4)[0];
    gfx->surface_free(s);
    return red;
  };
  std::string error;
  write(200);
  int s = gfx->sprite_add(file, 1, 0, 0, error);
  gfx->sprite_delete(s);
  const int again = gfx->sprite_add(file, 1, 3, 3, error);
  EXPECT_NE(again, s);  // a new id, as for any load
  EXPECT_EQ(gfx->sprite_xorigin(again), 3);
  EXPECT_EQ(red_of(again), 200);

  gfx->sprite_delete(again);
  write(90);  // rewritten, as a save picture is
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  s = gfx->sprite_add(file, 1, 0, 0, error);
  EXPECT_EQ(red_of(s), 90);
}

}  // namespace
}  // namespace px::test
