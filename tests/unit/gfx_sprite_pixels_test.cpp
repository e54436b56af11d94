// The fast mask, box and bleed passes against plain pixel-by-pixel ones, on pictures with
// empty areas, specks and frame edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/sprite_pixels.hpp"

namespace px::gfx {
namespace {

// Every transparent pixel looks at its eight neighbours inside its own frame.
rgba_image plain_bleed(const rgba_image& src, int fw, int fh) {
  rgba_image out = src;
  for (int y = 0; y < src.height; ++y) {
    const int fy0 = y - y % fh, fy1 = fy0 + fh;
    for (int x = 0; x < src.width; ++x) {
      if (src.at(x, y)[3] != 0) continue;
      const int fx0 = x - x % fw, fx1 = fx0 + fw;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (ny < fy0 || ny >= fy1 || nx < fx0 || nx >= fx1) continue;
          const std::uint8_t* q = src.at(nx, ny);
          if (q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
          ++n;
        }
      }
      if (n == 0) continue;
      for (int c = 0; c < 3; ++c) out.at(x, y)[c] = std::uint8_t((sum[c] + n / 2) / n);
    }
  }
  return out;
}

rect plain_bbox(const rgba_image& src, int fw, int fh) {
  int l = fw, t = fh, r = 0, b = 0;
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      if (src.at(x, y)[3] == 0) continue;
      l = std::min(l, x % fw);
      r = std::max(r, x % fw + 1);
      t = std::min(t, y % fh);
      b = std::max(b, y % fh + 1);
    }
  }
  return r > l && b > t ? rect{double(l), double(t), double(r), double(b)} : rect{};
}

// Mostly empty with blobs and single specks, random colours under every alpha.
rgba_image sample(int w, int h, unsigned seed, int visible_percent) {
  std::mt19937 rng(seed);
  rgba_image img = make_image(w, h);
  for (auto& byte : img.pixels) byte = std::uint8_t(rng());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool blob = (x / 5 + y / 3) % 4 == 0;
      const bool speck = int(rng() % 100) < visible_percent;
      std::uint8_t* p = img.at(x, y);
      p[3] = blob || speck ? std::uint8_t(1 + rng() % 255) : 0;
    }
  }
  return img;
}

TEST(gfx_sprite_pixels, fast_passes_match_plain_ones) {
  struct layout {
    int w, h, fw, fh, visible;
  } cases[] = {
      {37, 23, 37, 23, 5},   // one frame, width not a multiple of eight
      {60, 10, 12, 10, 3},   // a strip of five frames
      {24, 30, 8, 10, 10},   // a grid: three frames a row, three rows
      {9, 4, 1, 4, 30},      // frames one pixel wide
      {16, 16, 16, 16, 0},   // blobs only
      {1, 1, 1, 1, 100},     // a single pixel
      {48, 20, 48, 20, 95},  // mostly solid, with holes
      {64, 64, 64, 64, -1},  // nothing shows
  };
  unsigned seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " frames " << c.fw << "x" << c.fh);
    rgba_image img = sample(c.w, c.h, seed++, c.visible);
    if (c.visible < 0) {
      for (int i = 3; i < int(img.pixels.size()); i += 4) img.pixels[std::size_t(i)] = 0;
    }
    const rgba_image expect = plain_bleed(img, c.fw, c.fh);
    const rect box = plain_bbox(img, c.fw, c.fh);

    sprite_pixels px = alpha_and_bbox(img, c.fw, c.fh);
    ASSERT_EQ(px.alpha.size(), std::size_t(c.w) * std::size_t(c.h));
    for (int i = 0; i < c.w * c.h; ++i) {
      ASSERT_EQ(px.alpha[std::size_t(i)], img.pixels[std::size_t(i) * 4 + 3]) << "pixel " << i;
    }
    EXPECT_EQ(px.bbox.left, box.left);
    EXPECT_EQ(px.bbox.top, box.top);
    EXPECT_EQ(px.bbox.right, box.right);
    EXPECT_EQ(px.bbox.bottom, box.bottom);

    bleed_edges(img, c.fw, c.fh, px.alpha);
    EXPECT_TRUE(img.pixels == expect.pixels);
  }
}

TEST(gfx_sprite_pixels, a_mask_of_the_wrong_size_leaves_the_picture_alone) {
  rgba_image img = sample(8, 8, 7, 20);
  const rgba_image before = img;
  bleed_edges(img, 8, 8, std::vector<std::uint8_t>(10));
  EXPECT_TRUE(img.pixels == before.pixels);
}

// Each cell of a made-smaller picture is the average of its area (a fraction of a pixel at
// a ratio that does not divide), and a clear pixel's colour never tints a shown one.
TEST(gfx_downscale, cells_average_their_area_weighted_by_alpha) {
  struct pixel_case {
    const char* what;
    std::vector<std::uint8_t> in;  // RGBA rows
    int w, h, to_w, to_h;
    std::vector<std::uint8_t> want;
  };
  const std::vector<pixel_case> cases = {
      {"a black and white check becomes grey",
       {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}, 2, 2, 1, 1,
       {128, 128, 128, 255}},
      {"a clear green pixel beside red leaves red, half shown",
       {255, 0, 0, 255, 0, 255, 0, 0}, 2, 1, 1, 1, {255, 0, 0, 128}},
      {"wholly clear keeps its colour", {0, 0, 200, 0, 0, 0, 100, 0}, 2, 1, 1, 1, {0, 0, 150, 0}},
      {"three into two: a middle pixel is shared", {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255},
       3, 1, 2, 1, {30, 30, 30, 255, 150, 150, 150, 255}},
  };
  for (const auto& c : cases) {
    rgba_image img = make_image(c.w, c.h);
    img.pixels = c.in;
    const rgba_image out = downscale(img, c.to_w, c.to_h);
    EXPECT_EQ(out.width, c.to_w) << c.what;
    EXPECT_EQ(out.height, c.to_h) << c.what;
    EXPECT_EQ(out.pixels, c.want) << c.what;
  }
  // Never larger, and a size it has already is the picture itself.
  rgba_image img = make_image(4, 4, 0x336699, 255);
  EXPECT_EQ(downscale(img, 8, 8).width, 4);
  EXPECT_EQ(downscale(img, 4, 4).pixels, img.pixels);
}

}  // namespace
}  // namespace px::gfx
