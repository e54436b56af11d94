#include "game/coloring/hit_test.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace px {
namespace {

struct window_image {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(hit_window * hit_window * 4, 0);
  // Fills rows/columns [x0, x1) x [y0, y1) with an identification colour or any RGB.
  window_image& fill(int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g = 255,
                     std::uint8_t b = 0) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto* p = &bytes[static_cast<std::size_t>((y * hit_window + x) * 4)];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      }
    return *this;
  }
};

std::array<std::uint8_t, hit_regions> present_of(std::initializer_list<int> regions) {
  std::array<std::uint8_t, hit_regions> p{};
  for (int n : regions) p[static_cast<std::size_t>(n)] = 1;
  return p;
}

TEST(hit_test, samples_every_second_pixel_with_the_binding_inner_window) {
  window_image img;
  img.fill(0, 0, hit_window, hit_window, 5);
  for (auto [h, inner] : {std::pair{15, 196}, std::pair{10, 100}}) {
    hit_counters c;
    EXPECT_EQ(hit_test_window(img.bytes, near_start_of(h), near_end_of(h), present_of({5}), c,
                              false),
              5);
    EXPECT_EQ(c.total[5], 1225);
    EXPECT_EQ(c.inner[5], inner) << "half-size " << h;
  }
}

TEST(hit_test, picks_the_region_by_share_of_samples_inside) {
  const int s = near_start_of(15), e = near_end_of(15);
  struct tcase {
    const char* what;
    window_image img;
    std::array<std::uint8_t, hit_regions> present;
    int expected;
  };
  const tcase cases[] = {
      // The body fills the window, the eye is a small square under the finger: the eye has
      // far fewer samples but all of them inside.
      {"small eye beats the large body", window_image{}.fill(0, 0, 70, 70, 9).fill(30, 30, 40, 40, 3),
       present_of({3, 9}), 3},
      {"a later region with the higher score still wins",
       window_image{}.fill(0, 0, 70, 70, 3).fill(30, 30, 40, 40, 9), present_of({3, 9}), 9},
      // Two mirror halves score the same: the lower number is coloured.
      {"equal scores go to the lower region",
       window_image{}.fill(0, 0, 35, 70, 12).fill(35, 0, 70, 70, 4), present_of({4, 12}), 4},
      // Uncovered pixels read as zero, which is region 0 when the picture has one.
      {"uncovered pixels count for region 0 when present", window_image{}.fill(0, 0, 70, 10, 6),
       present_of({0, 6}), 0},
      {"uncovered pixels are nothing without region 0", window_image{}.fill(0, 0, 70, 10, 6),
       present_of({6}), -1},
      {"blank window, no region", window_image{}, present_of({1, 2}), -1},
      {"region only outside the inner window scores 0", window_image{}.fill(0, 0, 70, s + 1, 7),
       present_of({7}), -1},
      // A pixter tinted yellow (#FFF200) counts under 255 and is ignored; the region beside
      // it still wins.
      {"pixter tint above the last region is ignored",
       window_image{}.fill(0, 0, 70, 70, 255, 242, 0).fill(e - 4, e - 4, 70, 70, 8),
       present_of({8}), 8},
      {"a non-identification colour with blue is not sampled",
       window_image{}.fill(0, 0, 70, 70, 2, 10, 200).fill(0, 0, 10, 10, 1), present_of({1, 2}),
       -1},
      {"absent regions are not coloured", window_image{}.fill(0, 0, 70, 70, 5), present_of({6}),
       -1},
  };
  for (const auto& t : cases) {
    hit_counters c;
    EXPECT_EQ(hit_test_window(t.img.bytes, s, e, t.present, c, false), t.expected) << t.what;
  }
}

TEST(hit_test, a_short_buffer_finds_nothing) {
  std::vector<std::uint8_t> short_buf(100, 0);
  hit_counters c;
  EXPECT_EQ(hit_test_window(short_buf, 20, 50, present_of({0}), c, false), -1);
}

}  // namespace
}  // namespace px
