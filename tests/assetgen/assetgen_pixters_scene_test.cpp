// The pixters' own world: the slots, regions, tap rectangles, hint points and animations that
// its screen relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "game/content/catalogue.hpp"
#include "image.hpp"
#include "start_animation.hpp"
#include "skeleton_facts.hpp"

namespace fs = std::filesystem;

namespace {

// The built world skeleton is loaded and measured against the numbers its screen uses for taps,
// hints and animations. Those numbers are in screen units, so they are first mapped to the canvas,
// where facts::skeleton reports the box of a slot at a given moment of an animation. The hint test
// also reads the atlas pages, to learn which slot really paints a point. The last test does not
// use the skeleton: it renders the start animation from the SVG and counts pixels.
const fs::path assets = PIXTERS_ASSETS_DIR;

// The screen shows the world at 0.7 with its centre at (380, 354) once the introduction has
// zoomed out; rectangles and hint points are given in those screen units.
double canvas_x(double sx) { return 720 + (sx - 380) / 0.7; }
// Undoes the zoom: screen y 354 is canvas 400, and 390 is 400 + 36 / 0.7, about 451.4.
double canvas_y(double sy) { return 400 + (sy - 354) / 0.7; }

// SetUp loads the skeleton afresh for each test. A file that is absent skips the test, while one
// that is present but cannot be loaded fails it.
struct world : testing::Test {
  facts::skeleton s;
  void SetUp() override {
    if (!fs::exists(assets / "scenes/pixters.json")) GTEST_SKIP() << "the pixters' world is not drawn yet";
    ASSERT_TRUE(s.load(assets / "scenes/pixters.json")) << s.error;
  }
  // A pixter's parts are found by the prefix of their slot names; the underscore after the number
  // keeps 1 from matching 10. The three toy slots of pixter 7 are left out unless asked for, so
  // that they do not widen its box.
  std::vector<std::string> parts_of(int d, bool with_toys = false) const {
    std::vector<std::string> out;
    for (const auto& sl : s.slots()) {
      bool part = sl.rfind("cvetik_" + std::to_string(d) + "_", 0) == 0 || sl.rfind("np_" + std::to_string(d) + "_", 0) == 0;
      bool toy = sl == "np_7_20" || sl == "np_7_22" || sl == "np_7_23";
      if (part && (with_toys || !toy)) out.push_back(sl);
    }
    return out;
  }
  // Adding two opposite corners of each part's box gives the smallest box around the whole pixter
  // at that moment.
  facts::box pixter_box(int d, const std::string& anim, double t) const {
    facts::box b;
    for (const auto& p : parts_of(d)) {
      facts::box pb = s.slot_box(p, "default", anim, t);
      b.add(pb.x0, pb.y0);
      b.add(pb.x1, pb.y1);
    }
    return b;
  }
};

}  // namespace

TEST_F(world, HasTenPixtersAndTheKeptPartsOfPixterSeven) {
  for (int d = 0; d < 10; ++d) {
    bool col = false, np = false;
    for (const auto& p : parts_of(d)) {
      col = col || p.rfind("cvetik_", 0) == 0;
      np = np || p.rfind("np_", 0) == 0;
      // Every part shows in the starting skin: the screen never switches skins here.
      EXPECT_NE(s.attachment(p, "default"), nullptr) << p;
    }
    EXPECT_TRUE(col && np) << "pixter " << d;
  }
  auto slots = s.slots();
  for (const char* kept : {"np_7_20", "np_7_22", "np_7_23"})
    EXPECT_NE(std::find(slots.begin(), slots.end(), kept), slots.end()) << kept;
}

TEST_F(world, RegionsAreTheGalleryListWhichHoldsTheIntroductionList) {
  std::set<int> regions;
  for (const auto& sl : s.slots())
    if (facts::region_number(sl) >= 0) regions.insert(facts::region_number(sl));
  const std::set<int> gallery = {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 37, 59};
  EXPECT_EQ(regions, gallery);
}

TEST_F(world, AnimationsOfTheScreenExist) {
  for (const char* a : {"action_1", "action_2", "idle", "search", "search_idle"})
    EXPECT_TRUE(s.j["animations"].contains(a)) << a;
}

TEST_F(world, OpenPixtersStandInTheirTapRectanglesThroughTheIdleLoop) {
  struct spot {
    int pixter;
    double x0, y0, x1, y1;
  } spots[] = {{7, 242, 390, 309, 450}, {8, 310, 350, 380, 420}, {6, 390, 330, 450, 390}, {0, 495, 355, 565, 415}};
  for (const auto& sp : spots) {
    facts::box rect;
    rect.add(canvas_x(sp.x0), canvas_y(sp.y0));
    rect.add(canvas_x(sp.x1), canvas_y(sp.y1));
    // The small allowance keeps the last sample when the repeated sum of 0.1 ends just above the
    // duration.
    for (double t = 0; t <= s.duration("idle") + 1e-9; t += 0.1) {
      facts::box b = pixter_box(sp.pixter, "idle", t);
      ASSERT_TRUE(b.valid());
      EXPECT_TRUE(rect.contains(b, 2)) << "pixter " << sp.pixter << " at " << t << ": " << b.x0 << "," << b.y0
                                       << " - " << b.x1 << "," << b.y1;
    }
  }
}

TEST_F(world, HiddenPixterFourIsTappableOnlyOnceTheSearchBegins) {
  // A copy, as the lookups below use the non-const operator, which would add missing names to the
  // skeleton's own JSON.
  auto anims = s.j["animations"];
  for (const char* a : {"action_1", "action_2", "idle"})
    EXPECT_TRUE(anims[a]["slots"]["bbox"]["attachment"][0]["name"].is_null()) << a << " must not show the tap zone";
  for (const char* a : {"search", "search_idle"}) {
    EXPECT_EQ(anims[a]["slots"]["bbox"]["attachment"][0]["name"], "bbox") << a;
    for (double t = 0; t <= s.duration(a) + 1e-9; t += 0.1) {
      facts::box zone = s.slot_box("bbox", "default", a, t);
      EXPECT_TRUE(zone.contains(pixter_box(4, a, t), 6)) << a << " at " << t;
    }
  }
}

TEST_F(world, HintPointsLieOnTheirRegions) {
  struct hint {
    int region;
    double x, y;
  } hints[] = {{0, 371, 223}, {2, 345, 298}, {4, 475, 405}, {5, 684, 303}, {7, 432, 270}, {9, 294, 302},
               {10, 40, 298}, {11, 263, 277}, {12, 59, 202}, {13, 226, 177}, {14, 163, 301}, {15, 344, 533},
               {18, 56, 492}, {20, 148, 367}, {22, 401, 416}, {23, 610, 474}, {37, 158, 346}, {59, 381, 318}};
  std::map<std::string, assetgen::rgba_image> pages;
  // Pages are decoded once and kept by name, since many hints read the same page.
  for (const auto& p : s.pages) assetgen::read_png(assets / "scenes" / p, pages[p]);
  auto slots = s.slots();
  for (const auto& h : hints) {
    double X = canvas_x(h.x), Y = canvas_y(h.y);
    // The topmost slot painting that point must be the region itself.
    std::string top;
    // Slots are walked from back to front, so the last one that paints the point is the one on
    // top.
    for (const auto& sl : slots) {
      if (!s.regions.count(sl)) continue;
      facts::box b = s.slot_box(sl, "default", "idle", 0);
      if (!b.contains(X, Y)) continue;
      const auto& r = s.regions[sl];
      // The point's share of the box is carried over to the region: halfway across a region 44
      // pixels wide is its column 22.
      int px = r.x + static_cast<int>((X - b.x0) / (b.x1 - b.x0) * r.w);
      int py = r.y + static_cast<int>((Y - b.y0) / (b.y1 - b.y0) * r.h);
      // Only a nearly opaque pixel counts, so transparent corners and soft edges of a picture do
      // not hide the slot below.
      if (pages[s.pages[static_cast<std::size_t>(r.page)]].at(px, py)[3] > 200) top = sl;
    }
    EXPECT_EQ(facts::region_number(top), h.region) << "hint of region " << h.region << " lands on \"" << top << "\"";
  }
}

// The start animation is made of the same pixters: ten of them, each in its own palette colour.
TEST(StartAnimation, ShowsTheTenPixtersOfTheWorldInTheirColours) {
  const fs::path art = fs::path(PIXTERS_SOURCE_DIR) / "art/scenes/pixters.svg";
  std::vector<assetgen::rgba_image> frames;
  ASSERT_EQ(assetgen::start_animation(art, 40, frames), "");
  ASSERT_EQ(frames.size(), 40u);
  const auto& last = frames.back();
  EXPECT_EQ(last.width, assetgen::start_animation_w);
  EXPECT_EQ(last.height, assetgen::start_animation_h);
  // Left to right in the gallery's order; each stands in its own column.
  const int order[10] = {0, 4, 1, 5, 7, 6, 2, 3, 8, 9};
  for (int slot = 0; slot < 10; ++slot) {
    const auto c = px::draw_colors_list().at(std::size_t(px::pixter_palette.at(std::size_t(order[slot]))));
    // Red sits in the lowest byte of the colour, then green, then blue.
    const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    int near = 0;
    for (int y = 150; y < last.height; ++y)
      for (int x = 63 + 66 * slot - 18; x <= 63 + 66 * slot + 18; ++x) {
        // Each column is searched 18 pixels to either side of its centre. Centres are 66 apart, so
        // the windows do not overlap: the first ends at 81 and the second begins at 111.
        const auto* p = last.at(x, y);
        near += p[3] == 255 && std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 30;
      }
    EXPECT_GT(near, 150) << "pixter " << order[slot];
  }
  // The first frame is still empty of pixters: they drop in.
  int opaque = 0;
  // Steps through the alpha bytes alone, the fourth of each pixel.
  for (std::size_t i = 3; i < frames.front().px.size(); i += 4) opaque += frames.front().px[i] > 0;
  EXPECT_LT(opaque, 50);
  EXPECT_NE(assetgen::start_animation(art.parent_path() / "missing.svg", 40, frames), "");
}
