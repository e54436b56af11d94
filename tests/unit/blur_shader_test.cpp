// The transition's horizontal blur: unchanged at level 0, edges softened sideways only.
#include "gfx_fixture.hpp"

namespace px::test {
namespace {

TEST_F(gfx_test, horizontal_blur_leaves_level_zero_sharp_and_softens_edges_sideways) {
  open(64, 16);
  // 32 x 8: left half black, right half white, the bottom row red (a vertical neighbour).
  std::vector<std::uint8_t> bytes(32 * 8 * 4, 255);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = &bytes[static_cast<std::size_t>((y * 32 + x) * 4)];
      const bool white = x >= 16;
      p[0] = y == 7 ? 255 : (white ? 255 : 0);
      p[1] = p[2] = y == 7 ? 0 : (white ? 255 : 0);
    }
  }
  const int sprite = gfx->sprite_from_rgba(bytes.data(), 32, 8, 0, 0);
  const int shader = gfx->shader("shd_hrz_blur");
  ASSERT_GE(shader, 0);
  const int surface = gfx->surface_create(32, 8);
  auto draw = [&](float level) {
    gfx->push_target(surface);
    gfx->clear_zero();
    gfx->set_blend(gfx::blend_mode::off);
    gfx->shader_set(shader);
    gfx->set_uniform_f("blur_lvl", level);
    gfx->set_uniform_f("pixel_size", 1.0f / 32.0f);
    gfx->draw_sprite(sprite, 0, 0, 0);
    gfx->shader_reset();
    gfx->pop_target();
  };
  draw(0);
  EXPECT_EQ(pixel(surface, 15, 2), (rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixel(surface, 16, 2), (rgba{255, 255, 255, 255}));
  draw(20);
  const auto left = pixel(surface, 15, 2), right = pixel(surface, 16, 2);
  EXPECT_GT(left[0], 20);
  EXPECT_LT(right[0], 235);
  // Only sideways: the row above the red one takes nothing of it.
  EXPECT_EQ(pixel(surface, 24, 6)[1], pixel(surface, 24, 5)[1]);
}

}  // namespace
}  // namespace px::test
