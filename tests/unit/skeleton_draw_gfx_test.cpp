// Skeletons drawn through the renderer, headless: tints reach the pixels exactly, skins and
// removed attachments change the picture, and the sprite follows image_index.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <filesystem>

#include "gfx_fixture.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

using namespace px::skel;

namespace {

class SkeletonDraw : public px::test::gfx_test {
 protected:
  void SetUp() override {
    gfx_test::SetUp();
    if (HasFatalFailure()) return;
    load_error err;
    sprite = load_skeleton_sprite(*gfx, std::filesystem::path(PIXTERS_FIXTURES_DIR) / "skeleton" / "fox.json", err);
    ASSERT_GE(sprite, 0) << err.message();
    sk = skeleton_of(*gfx, sprite);
    ASSERT_NE(sk, nullptr);
    surface = gfx->surface_create(512, 512);
    ASSERT_GE(surface, 0);
  }

  // Draws the sprite at (200, 300), scale 2, into the cleared surface.
  void render() {
    ASSERT_TRUE(gfx->push_target(surface));
    gfx->clear_zero();
    gfx->draw_sprite_ext(sprite, 0, 200, 300, 2, 2, 0, px::gfx::c_white, 1);
    gfx->pop_target();
  }

  int sprite = -1;
  int surface = -1;
  skeleton_sprite* sk = nullptr;
};

// slot3 covers skeleton x 92..102, y 42..62: screen (384..404, 176..216) at this placement.
constexpr int slot3_x = 394, slot3_y = 196;
// cvetik_col: 8 x 8 around skeleton (-20, 0): screen (152..168, 292..308).
constexpr int cvetik_x = 160, cvetik_y = 300;

}  // namespace

TEST_F(SkeletonDraw, ExactTintReadsBackUnchanged) {
  for (int n : {0, 1, 7, 127, 128, 199}) {
    ASSERT_TRUE(sk->instance().pose().set_slot_colour("slot3", from_colour_integer(65280u + std::uint32_t(n))));
    render();
    EXPECT_EQ(pixel(surface, slot3_x, slot3_y), (px::test::rgba{n, 255, 0, 255})) << n;
  }
  // The slot's edge pixels carry the same tint wherever fully covered.
  EXPECT_EQ(pixel(surface, 385, 177), (px::test::rgba{199, 255, 0, 255}));
  EXPECT_EQ(pixel(surface, 380, 196), (px::test::rgba{0, 0, 0, 0}));
}

TEST_F(SkeletonDraw, SkinsAndRemovedAttachmentsChangeThePicture) {
  render();
  EXPECT_EQ(pixel(surface, cvetik_x, cvetik_y)[3], 0);
  ASSERT_TRUE(sk->instance().pose().set_skin("cvetik"));
  ASSERT_TRUE(sk->instance().pose().set_slot_colour("cvetik_col", from_colour_integer(0x00f2ff)));
  render();
  EXPECT_EQ(pixel(surface, cvetik_x, cvetik_y), (px::test::rgba{255, 242, 0, 255}));
  ASSERT_TRUE(sk->instance().pose().remove_attachment("cvetik_col"));
  ASSERT_TRUE(sk->instance().pose().remove_attachment("slot3"));
  render();
  EXPECT_EQ(pixel(surface, cvetik_x, cvetik_y)[3], 0);
  EXPECT_EQ(pixel(surface, slot3_x, slot3_y)[3], 0);
}

TEST_F(SkeletonDraw, SpriteFollowsImageIndex) {
  EXPECT_EQ(gfx->sprite_width(sprite), 200);
  ASSERT_TRUE(sk->instance().set_animation("start"));
  EXPECT_EQ(gfx->sprite_frames(sprite), 60);
  ASSERT_TRUE(gfx->push_target(surface));
  gfx->draw_sprite_ext(sprite, 30, 200, 300, 1, 1, 0, px::gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(sk->instance().frame(), 30);
  EXPECT_NEAR(sk->instance().pose().bones()[4].y, 100, 1e-4);  // the tail is lifted
  // The instance driven by its owner is not pulled back while image_index stays put.
  sk->instance().set_frame(10);
  ASSERT_TRUE(gfx->push_target(surface));
  gfx->draw_sprite_ext(sprite, 30, 200, 300, 1, 1, 0, px::gfx::c_white, 1);
  gfx->pop_target();
  EXPECT_EQ(sk->instance().frame(), 10);
  gfx->sprite_delete(sprite);
  EXPECT_FALSE(gfx->sprite_exists(sprite));
}

// Two entities showing one cached skeleton each have their own pose: a tint or an animation
// frame set on one never shows in the other, nor in the sprite's own instance.
TEST_F(SkeletonDraw, ViewsOfOneSkeletonKeepTheirOwnPoses) {
  skeleton_view a, b;
  ASSERT_TRUE(a.attach(*gfx, sprite));
  ASSERT_TRUE(b.attach(*gfx, sprite));
  EXPECT_FALSE(skeleton_view().attach(*gfx, gfx->placeholder_sprite()));
  ASSERT_TRUE(a.instance().pose().set_slot_colour("slot3", from_colour_integer(0x0000ff)));
  ASSERT_TRUE(b.instance().pose().set_slot_colour("slot3", from_colour_integer(0x00ff00)));
  ASSERT_TRUE(a.instance().set_animation("start"));

  auto drawn = [&](skeleton_view& v, double frame) {
    gfx->push_target(surface);
    gfx->clear_zero();
    v.draw(*gfx, frame, 200, 300, 2, 2, 0, px::gfx::c_white, 1);
    gfx->pop_target();
    px::gfx::rgba_image img;
    gfx->surface_read(surface, slot3_x, slot3_y, 1, 1, img);
    return std::array<int, 3>{img.pixels[0], img.pixels[1], img.pixels[2]};
  };
  EXPECT_EQ(drawn(a, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(drawn(b, 0), (std::array<int, 3>{0, 255, 0}));
  drawn(a, 30);
  EXPECT_EQ(a.instance().frame(), 30);
  EXPECT_EQ(b.instance().frame(), 0);
  EXPECT_EQ(sk->instance().frame(), 0);
  EXPECT_NE(colour_integer(*sk->instance().pose().slot_colour("slot3")), 0x0000ffu);
}

// Mostly transparent regions are drawn as the cells of their picture that show something:
// the generated fox looks as it does drawn as whole quads, upright and turned.
TEST_F(SkeletonDraw, RegionsCutToTheirCellsLookAsWholeQuads) {
  const auto json = std::filesystem::path(PIXTERS_BUILD_DIR) / "assets" / "scenes" / "fox.json";
  if (!std::filesystem::exists(json)) GTEST_SKIP() << "assets not built";
  auto cut = load_skeleton(json);
  ASSERT_TRUE(cut) << cut.error().message();
  auto whole = load_skeleton(json);
  ASSERT_TRUE(whole);
  auto plain = *whole.value().data;
  std::size_t with_cells = 0;
  for (auto& a : plain.attachments) {
    with_cells += a.cells.empty() ? 0 : 1;
    a.cells.clear();
  }
  EXPECT_GE(with_cells, 3u);  // the line layers at least
  whole.value().data = std::make_shared<const skeleton_data>(std::move(plain));
  const int cut_sprite = gfx->sprite_add_custom(std::make_unique<skeleton_sprite>(*gfx, std::move(cut.value())));
  const int whole_sprite = gfx->sprite_add_custom(std::make_unique<skeleton_sprite>(*gfx, std::move(whole.value())));
  const int target = gfx->surface_create(1024, 600);
  for (const double angle : {0.0, 7.0}) {
    auto picture = [&](int s) {
      EXPECT_TRUE(gfx->push_target(target));
      gfx->clear_zero();
      gfx->draw_sprite_ext(s, 30, 512, 300, 0.745, 0.745, angle, px::gfx::c_white, 1);
      gfx->pop_target();
      px::gfx::rgba_image img;
      EXPECT_TRUE(gfx->surface_read(target, 0, 0, 1024, 600, img));
      return img;
    };
    const auto a = picture(cut_sprite), b = picture(whole_sprite);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    std::size_t differ = 0;
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
      const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
      differ += d != 0;
      most = std::max(most, d);
    }
    // Other triangles interpolate the texture coordinates with other roundings: a few
    // channels land one step apart, which nobody can see.
    EXPECT_LE(most, 1) << "angle " << angle;
    EXPECT_LT(differ, a.pixels.size() / 5000) << "angle " << angle;
  }
}
