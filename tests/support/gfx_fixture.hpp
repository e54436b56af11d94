#pragma once
// A headless GL context with a renderer, for tests that draw and read pixels back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"

namespace px::test {

class gfx_test : public ::testing::Test {
 protected:
  void SetUp() override { open(1024, 575); }
  void TearDown() override {
    gfx.reset();
    plat.reset();
  }
  void open(int w, int h) {
    gfx.reset();
    plat = make_headless_platform(w, h);
    std::string error;
    ASSERT_TRUE(plat->create_gl_context(error)) << error;
    gfx = gfx::renderer::create(*plat, error);
    ASSERT_TRUE(gfx) << error;
  }
  // One pixel of a surface, as {r, g, b, a}.
  std::array<int, 4> pixel(int surface, int x, int y) {
    gfx::rgba_image img;
    EXPECT_TRUE(gfx->surface_read(surface, x, y, 1, 1, img));
    if (img.empty()) return {-1, -1, -1, -1};
    const std::uint8_t* p = img.at(0, 0);
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<platform> plat;
  std::unique_ptr<gfx::renderer> gfx;
};

using rgba = std::array<int, 4>;

}  // namespace px::test
