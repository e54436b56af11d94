// Line art to regions: gaps closed, small areas merged, the background dropped, the cap held,
// and every kind of bad input refused with a reason.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/lineart/line_art.hpp"
#include "game/lineart/region_picture.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"
#include "test_support.hpp"

namespace px::lineart {
namespace {
namespace fs = std::filesystem;

// Grey runs from 0 for black to 255 for white, so a new page is blank paper, stored row by row.
grey_image page(int w, int h) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 255)}; }

// The right and bottom edges are exclusive, and nothing is clipped, so the rectangle must lie
// inside the page. The default of 20 is near-black ink; passing 255 erases.
void ink_rect(grey_image& g, int x0, int y0, int x1, int y1, std::uint8_t v = 20) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) g.px[static_cast<std::size_t>(y) * g.width + x] = v;
}

// A frame of 4-pixel lines split into a left and a right half.
grey_image two_rooms(int gap = 0) {
  // The rooms are the white insides of the frame, x 54 to 197 and x 202 to 345, each 144 wide and
  // 192 high.
  grey_image g = page(400, 300);
  ink_rect(g, 50, 50, 350, 54);
  ink_rect(g, 50, 246, 350, 250);
  ink_rect(g, 50, 50, 54, 250);
  ink_rect(g, 346, 50, 350, 250);
  ink_rect(g, 198, 50, 202, 250);
  // Erasing has to follow the drawing of the divider, or the line would cover the hole again. A
  // gap of 3 clears rows 140 to 142 across its full thickness.
  if (gap > 0) ink_rect(g, 198, 140, 202, 140 + gap, 255);  // a broken line
  return g;
}

// The box equals the two_rooms page, so pixel (x, y) of that page is found at y * 400 + x in the
// label and ink arrays.
trace_options at_own_size() {
  trace_options o;
  o.box_w = 400;
  o.box_h = 300;
  return o;
}

// Collects the distinct region numbers in use; pixels outside every region are skipped.
std::set<int> labels_in(const traced& t) {
  std::set<int> s;
  for (auto v : t.label)
    if (v != no_region) s.insert(v);
  return s;
}

TEST(line_art, encloses_areas_closes_small_gaps_and_drops_the_background) {
  for (const int gap : {0, 3}) {
    traced t;
    std::string why;
    ASSERT_TRUE(trace(two_rooms(gap), at_own_size(), t, why)) << why;
    EXPECT_EQ(t.regions, 2) << "gap " << gap;
    EXPECT_EQ(labels_in(t), (std::set<int>{0, 1}));
    // Outside the frame is no region; the two halves are told apart.
    EXPECT_EQ(t.label[10 * 400 + 10], no_region);
    // Both points lie on row 150, x 120 in the left room and x 280 in the right one.
    EXPECT_NE(t.label[150 * 400 + 120], t.label[150 * 400 + 280]);
    // The lines stay in the line layer.
    EXPECT_GT(t.ink[150 * 400 + 200], 200);
  }
  // A wide gap joins the halves into one.
  traced t;
  std::string why;
  // A 30-pixel hole is too wide to be closed, unlike the 3-pixel one above.
  ASSERT_TRUE(trace(two_rooms(30), at_own_size(), t, why)) << why;
  EXPECT_EQ(t.regions, 1);
}

TEST(line_art, merges_areas_too_small_for_a_finger_and_clears_dust) {
  grey_image g = two_rooms();
  // A 10 x 10 box in the left room, and dust in the right one.
  ink_rect(g, 100, 100, 114, 102);
  // The four walls are 2 pixels thick, so the 14 x 14 outline leaves 10 x 10 of white inside.
  ink_rect(g, 100, 112, 114, 114);
  ink_rect(g, 100, 100, 102, 114);
  ink_rect(g, 112, 100, 114, 114);
  // Twenty separate 2 x 2 specks, the last starting at x 315, so all stay clear of the frame at
  // 346.
  for (int k = 0; k < 20; ++k) ink_rect(g, 220 + k * 5, 200, 222 + k * 5, 202);
  traced t;
  std::string why;
  ASSERT_TRUE(trace(g, at_own_size(), t, why)) << why;
  EXPECT_EQ(t.regions, 2);
  EXPECT_EQ(t.merged, 1);
  EXPECT_EQ(t.ink[201 * 400 + 221], 0);  // the dust left the line layer
  // The middle of the small box must carry the left room's number, which shows it was merged into
  // its neighbour and not just removed.
  EXPECT_EQ(t.label[107 * 400 + 107], t.label[150 * 400 + 80]);
}

TEST(line_art, caps_the_regions_at_the_table_limit) {
  // A 20 x 15 grid of boxes: 300 areas.
  grey_image g = page(1000, 760);
  // Lines are 3 pixels thick and 48 apart, so each box is 45 x 45 inside. The 21 uprights and 16
  // level lines need to meet at 973 and 733 to close the outer boxes.
  for (int i = 0; i <= 20; ++i) ink_rect(g, 10 + i * 48, 10, 13 + i * 48, 733);
  for (int j = 0; j <= 15; ++j) ink_rect(g, 10, 10 + j * 48, 973, 13 + j * 48);
  trace_options o;
  o.box_w = 1000;
  o.box_h = 760;
  traced t;
  std::string why;
  ASSERT_TRUE(trace(g, o, t, why)) << why;
  EXPECT_EQ(t.regions, max_regions);
  // This count follows from the 300 boxes and the cap, so changing either the grid or max_regions
  // changes it.
  EXPECT_EQ(t.dropped, 100);
  EXPECT_EQ(*labels_in(t).rbegin(), max_regions - 1);
}

TEST(line_art, refuses_pages_without_a_drawing) {
  struct refusal {
    const char* what;
    grey_image g;
  };
  grey_image specks = page(800, 600);
  // Specks of 4 x 4 with 5 white pixels between them: plenty of ink, yet nothing is enclosed.
  for (int y = 5; y < 595; y += 9)
    for (int x = 5; x < 795; x += 9) ink_rect(specks, x, y, x + 4, y + 4);
  grey_image open_lines = page(400, 300);
  // A single bar has ink but no inside.
  ink_rect(open_lines, 50, 100, 350, 104);
  const refusal cases[] = {{"blank", page(300, 200)}, {"specks", specks}, {"open lines", open_lines}};
  for (const auto& c : cases) {
    traced t;
    std::string why;
    trace_options o;
    o.box_w = c.g.width;
    o.box_h = c.g.height;
    EXPECT_FALSE(trace(c.g, o, t, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

std::string png_bytes(const gfx::rgba_image& img) {
  const test::temp_dir dir;
  std::string err;
  // EXPECT is used because ASSERT returns without a value, which a function returning a string
  // can't do.
  EXPECT_TRUE(gfx::save_png((dir.path() / "a.png").string(), img, err)) << err;
  return test::read_file(dir.path() / "a.png");
}

TEST(line_art, decodes_png_jpeg_and_svg_and_refuses_the_rest) {
  gfx::rgba_image img = gfx::make_image(5000, 60, 0xffffff, 255);
  // One black row across a page wider than max_source_side forces the decoder to shrink it.
  for (int x = 0; x < 5000; ++x) img.at(x, 30)[0] = img.at(x, 30)[1] = img.at(x, 30)[2] = 0;
  const std::string png = png_bytes(img);
  grey_image g;
  std::string why;
  ASSERT_TRUE(decode(png, g, why)) << why;
  EXPECT_EQ(g.width, max_source_side);  // scaled down, not refused
  // A PNG cut in half must be refused as a whole, with a reason that names the format.
  EXPECT_EQ(decode(png.substr(0, png.size() / 2), g, why), false);
  EXPECT_NE(why.find("PNG"), std::string::npos);

  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 48);
  gdk_pixbuf_fill(pb, 0x202020ff);
  gchar* buf = nullptr;
  gsize len = 0;
  ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pb, &buf, &len, "jpeg", nullptr, nullptr));
  // The length is passed because JPEG data contains zero bytes, and the copy is made before the
  // buffer is freed.
  const std::string jpeg(buf, len);
  g_free(buf);
  g_object_unref(pb);
  ASSERT_TRUE(decode(jpeg, g, why)) << why;
  EXPECT_EQ(g.width, 64);
  // The fill is grey 32; the margin up to 60 allows for JPEG loss.
  EXPECT_LT(g.px[0], 60);
  EXPECT_FALSE(decode(jpeg.substr(0, 40), g, why));

  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect x="10" y="10" width="80" height="30" fill="none" stroke="black" stroke-width="4"/></svg>)";
  ASSERT_TRUE(decode(svg, g, why)) << why;
  // The 100 x 50 drawing is enlarged 18.4 times on both sides, keeping its 2:1 shape.
  EXPECT_EQ(g.width, 1840);
  EXPECT_EQ(g.height, 920);

  for (const std::string& bad : {std::string(), std::string("hello, not a picture"),
                                std::string("<svg broken")}) {
    EXPECT_FALSE(decode(bad, g, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(line_art, writes_a_skeleton_the_game_loads) {
  traced t;
  std::string why;
  ASSERT_TRUE(trace(two_rooms(), trace_options{}, t, why)) << why;
  const test::temp_dir tmp;
  const fs::path dir = tmp.path() / "own";
  ASSERT_TRUE(write_picture(t, "rooms.png", dir, why)) << why;
  // Reading the files back through the skeleton loader checks that the written format is one it
  // accepts, not merely that files exist.
  auto loaded = skel::load_skeleton(dir / skeleton_file);
  ASSERT_TRUE(loaded.ok()) << loaded.error().reason;
  std::set<std::string> regions;
  // Only names beginning with "slot" are gathered, so slots with other names don't affect the
  // comparison.
  for (const auto& s : loaded.value().data->slots)
    if (s.name.rfind("slot", 0) == 0) regions.insert(s.name);
  EXPECT_EQ(regions, (std::set<std::string>{"slot0", "slot1"}));
  // A negative index would mean the animation is not there.
  EXPECT_GE(loaded.value().data->find_animation("start"), 0);
  EXPECT_GE(loaded.value().data->find_animation("idle"), 0);
  gfx::rgba_image thumb;
  ASSERT_TRUE(gfx::load_png((dir / thumbnail_file).string(), thumb, why)) << why;
  EXPECT_EQ(thumb.width, thumb_w);
  EXPECT_TRUE(fs::exists(dir / description_file));
}

}  // namespace
}  // namespace px::lineart
