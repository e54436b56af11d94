// The atlas packer: images never overlap (gap included), stay inside their page, and pages
// are cut to what they hold.
#include <gtest/gtest.h>

#include <random>

#include "packer.hpp"

namespace assetgen {
namespace {

// The packer is run on random and on edge-case image lists, and its result is checked by geometry
// rather than against stored positions. expect_sound turns each place into a rectangle widened by
// the gap, compares the rectangles pairwise, and measures how far each page is filled. Any layout
// that keeps the rules therefore passes, and the tests only add what is special to their own
// input.
struct box {
  int page, x0, y0, x1, y1;  // x1, y1 include the gap
};

void expect_sound(const std::vector<pack_item>& items, const pack_result& r, int page_size) {
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.places.size(), items.size());
  std::vector<box> boxes;
  std::vector<std::pair<int, int>> used(r.pages.size(), {0, 0});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& p = r.places[i];
    ASSERT_GE(p.page, 0);
    ASSERT_LT(p.page, int(r.pages.size()));
    const auto [pw, ph] = r.pages[std::size_t(p.page)];
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + items[i].w, pw) << items[i].name;
    EXPECT_LE(p.y + items[i].h, ph) << items[i].name;
    auto& u = used[std::size_t(p.page)];
    // Tracks the furthest right and bottom edge on each page, without the gap, for the check of
    // the page sizes below.
    u = {std::max(u.first, p.x + items[i].w), std::max(u.second, p.y + items[i].h)};
    boxes.push_back({p.page, p.x, p.y, p.x + items[i].w + pack_gap, p.y + items[i].h + pack_gap});
  }
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const auto &p = boxes[a], &q = boxes[b];
      // Edges may touch, because the far edges already hold the gap: one of the four sides being
      // clear is enough.
      const bool apart = p.page != q.page || p.x1 <= q.x0 || q.x1 <= p.x0 || p.y1 <= q.y0 ||
                         q.y1 <= p.y0;
      EXPECT_TRUE(apart) << items[a].name << " overlaps " << items[b].name;
    }
  }
  for (std::size_t k = 0; k < r.pages.size(); ++k) {
    const auto [pw, ph] = r.pages[k];
    EXPECT_LE(pw, page_size);
    EXPECT_LE(ph, page_size);
    EXPECT_EQ(pw % 4, 0);
    EXPECT_EQ(ph % 4, 0);
    // Page sides are multiples of 4, so rounding up may waste at most 3 pixels.
    EXPECT_LT(pw - used[k].first, 4) << "page " << k << " is wider than what it holds";
    EXPECT_LT(ph - used[k].second, 4) << "page " << k << " is taller than what it holds";
  }
}

TEST(assetgen_packer, images_never_overlap_and_pages_fit_what_they_hold) {
  // A fixed seed gives the same images on every run.
  std::mt19937 rng(5);
  struct set {
    int count, max_side, page_size;
  } sets[] = {{40, 600, 2048}, {300, 120, 512}, {12, 512, 512}, {1, 7, 2048}};
  for (const auto& s : sets) {
    SCOPED_TRACE(testing::Message() << s.count << " images up to " << s.max_side);
    std::vector<pack_item> items;
    for (int i = 0; i < s.count; ++i) {
      items.push_back({"img" + std::to_string(i), 1 + int(rng() % unsigned(s.max_side)),
                       1 + int(rng() % unsigned(s.max_side))});
    }
    const pack_result r = pack(items, s.page_size);
    expect_sound(items, r, s.page_size);
    if (s.count == 12) {
      EXPECT_GE(r.pages.size(), 2u);  // a dozen of up to a page each cannot share one page
    }
    const pack_result again = pack(items, s.page_size);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(again.places[i].x, r.places[i].x);
      EXPECT_EQ(again.places[i].y, r.places[i].y);
    }
  }
}

TEST(assetgen_packer, a_full_page_image_and_one_too_large) {
  // An image as large as the page must fit, so the gap is not demanded at the page's edge; the dot
  // then needs a second page.
  const pack_result exact = pack({{"whole", 512, 512}, {"dot", 1, 1}}, 512);
  expect_sound({{"whole", 512, 512}, {"dot", 1, 1}}, exact, 512);
  EXPECT_EQ(exact.pages.size(), 2u);
  EXPECT_FALSE(pack({{"huge", 513, 10}}, 512).error.empty());
}

}  // namespace
}  // namespace assetgen
