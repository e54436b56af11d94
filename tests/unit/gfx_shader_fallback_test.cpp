// Damaged shader files: the game still starts and draws with the shader built into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

TEST(gfx_shaders, garbage_default_shader_files_fall_back_to_the_built_in_one) {
  for (const char* garbage : {"", "void main( {", "\x01\x02\xff not glsl"}) {
    temp_dir d;
    for (const char* name : {"shd_default.vsh", "shd_default.fsh", "shd_paint.fsh"})
      write_file(d.path() / name, garbage);
    auto plat = make_headless_platform(16, 16);
    std::string error;
    ASSERT_TRUE(plat->create_gl_context(error)) << error;
    auto gfx = gfx::renderer::create(*plat, d.str(), error);
    ASSERT_TRUE(gfx) << error;
    EXPECT_EQ(gfx->shader("shd_paint"), -1);

    // Plain drawing still works: a red square on a cleared surface.
    const int surf = gfx->surface_create(4, 4);
    ASSERT_TRUE(gfx->push_target(surf));
    gfx->clear_zero();
    gfx->draw_rectangle(0, 0, 4, 4, gfx::make_colour(255, 0, 0), 1);
    gfx->pop_target();
    gfx::rgba_image img;
    ASSERT_TRUE(gfx->surface_read(surf, 0, 0, 4, 4, img));
    EXPECT_EQ(img.at(2, 2)[0], 255);
    EXPECT_EQ(img.at(2, 2)[3], 255);
  }
}

}  // namespace
}  // namespace px::test
