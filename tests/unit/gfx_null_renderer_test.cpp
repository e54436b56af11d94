// The null renderer: no GL and no platform, yet every call works and answers truthfully about
// sprites, surfaces, shaders and the frame; nothing is drawn and no picture is written.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures(PIXTERS_FIXTURES_DIR);

bool all_zero(const gfx::rgba_image& img) {
  for (std::uint8_t b : img.pixels) {
    if (b != 0) return false;
  }
  return true;
}

// A frame of game-like use, checking the answers on the way.
void run_a_frame_of_everything(gfx::renderer& r) {
  ASSERT_TRUE(r.is_null());
  EXPECT_EQ(r.port_width(), 800);
  EXPECT_EQ(r.port_height(), 450);
  int ww = 0, wh = 0;
  r.window_size(ww, wh);
  EXPECT_EQ(ww, 800);
  EXPECT_EQ(wh, 450);
  r.set_camera({10, 20, 400, 225});
  EXPECT_EQ(r.camera().x, 10);
  EXPECT_EQ(r.camera().w, 400);
  EXPECT_EQ(r.sprite_width(r.placeholder_sprite()), 64);

  // A real picture: its size, frames, origin and alpha mask are those of the file.
  std::string error;
  const std::string png = (fixtures / "paint" / "regions.png").string();
  gfx::rgba_image decoded;
  ASSERT_TRUE(gfx::load_png(png, decoded, error)) << error;
  const int spr = r.sprite_add(png, 2, 3, 4, error);
  ASSERT_NE(spr, gfx::no_sprite) << error;
  EXPECT_EQ(r.sprite_width(spr), decoded.width / 2);
  EXPECT_EQ(r.sprite_height(spr), decoded.height);
  EXPECT_EQ(r.sprite_frames(spr), 2);
  EXPECT_EQ(r.sprite_xorigin(spr), 3);
  EXPECT_EQ(r.sprite_yorigin(spr), 4);
  const gfx::rgba_image frame1 = r.sprite_image(spr, 1);
  const gfx::rgba_image expected =
      gfx::crop(decoded, decoded.width / 2, 0, decoded.width / 2, decoded.height);
  EXPECT_EQ(frame1.width, expected.width);
  EXPECT_TRUE(frame1.pixels == expected.pixels);
  EXPECT_TRUE(r.sprite_hit(spr, 1, 100, 100, 1, 1, 0, 100 - 3, 100 - 4));
  // The alpha mask and its box of a picture with a hole round it.
  gfx::rgba_image ring = gfx::make_image(4, 4);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 3; ++x) ring.at(x, y)[3] = 255;
  }
  const int dot = r.sprite_from_image(ring, 1, 0, 0);
  EXPECT_EQ(r.sprite_bbox(dot).left, 1);
  EXPECT_EQ(r.sprite_bbox(dot).right, 3);
  EXPECT_TRUE(r.sprite_pixel_opaque(dot, 0, 1, 2));
  EXPECT_FALSE(r.sprite_pixel_opaque(dot, 0, 0, 2));
  EXPECT_EQ(r.sprite_add((fixtures / "no_such.png").string(), 1, 0, 0, error), gfx::no_sprite);
  EXPECT_FALSE(error.empty());

  // A skeleton: a custom sprite with atlas pages of its own, posed when drawn.
  skel::load_error skel_error;
  const int fox = skel::load_skeleton_sprite(r, fixtures / "skeleton" / "fox.json", skel_error);
  ASSERT_NE(fox, gfx::no_sprite) << skel_error.message();
  skel::skeleton_sprite* sk = skel::skeleton_of(r, fox);
  ASSERT_NE(sk, nullptr);
  EXPECT_EQ(r.sprite_width(fox), 200);
  ASSERT_TRUE(sk->instance().set_animation("start"));
  EXPECT_EQ(r.sprite_frames(fox), 60);

  // Surfaces keep their sizes and read back transparent, also outside their edges.
  const int surf = r.surface_create(16, 8);
  ASSERT_NE(surf, gfx::no_surface);
  EXPECT_EQ(r.surface_width(surf), 16);

  const int paint = r.shader("shd_paint");
  ASSERT_NE(paint, gfx::no_shader);
  EXPECT_EQ(r.shader("shd_paint"), paint);
  const int made = r.shader_from_source("shd_made", "", "void main() {}", error);
  EXPECT_TRUE(r.shader_exists(made));

  for (int frame = 0; frame < 2; ++frame) {  // the second begin_draw follows a composed one
    r.begin_draw();
    r.draw_sprite_ext(spr, 1, 100, 100, 2, 2, 30, gfx::c_white, 0.5);
    r.draw_sprite_ext(fox, 30, 200, 300, 1, 1, 0, gfx::c_white, 1);
    r.shader_set(paint);
    EXPECT_EQ(r.shader_current(), paint);
    EXPECT_EQ(r.uniform(paint, "u_strength"), -1);
    r.set_uniform_f("u_strength", 0.5f);
    r.set_uniform_i("u_mode", 2);
    const std::array<float, 4> values{1, 2, 3, 4};
    r.set_uniform_f_array("u_values", values);
    r.set_uniform_f(r.uniform(paint, "u_strength"), values);
    r.set_sampler("u_mask", spr, 1);
    r.set_sampler_surface("u_under", surf);
    r.set_blend(gfx::blend_mode::add);
    r.draw_rectangle(0, 0, 50, 50, gfx::make_colour(255, 0, 0), 1, true, 2);
    r.shader_reset();
    r.set_blend(gfx::blend_mode::normal);

    ASSERT_TRUE(r.push_target(surf));
    EXPECT_EQ(r.current_target(), surf);
    r.clear(gfx::make_colour(255, 0, 0), 1);
    r.draw_line(0, 0, 16, 8, 2, gfx::c_white, 1);
    const std::array<gfx::mesh_vertex, 3> tri{{{0, 0, 0, 0, gfx::c_white, 1},
                                               {16, 0, 1, 0, gfx::c_white, 1},
                                               {0, 8, 0, 1, gfx::c_white, 1}}};
    const std::array<std::uint16_t, 3> idx{0, 1, 2};
    r.draw_triangles(spr, 0, tri, idx);
    r.draw_debug_text(0, 0, "hi", gfx::c_white, 1);
    r.pop_target();

    r.begin_gui();
    r.draw_surface_ext(surf, 0, 0, 2, 2, gfx::c_white, 1);
    r.compose();
    r.present();
  }
  EXPECT_EQ(sk->instance().frame(), 30);  // the skeleton was posed for the frame drawn
  EXPECT_EQ(r.last_frame_stats().draw_calls, 0);

  gfx::rgba_image back;
  ASSERT_TRUE(r.surface_read(surf, -2, 4, 6, 6, back));
  EXPECT_EQ(back.width, 6);
  EXPECT_EQ(back.height, 6);
  EXPECT_TRUE(all_zero(back));
  const gfx::rgba_image window = r.read_window();
  EXPECT_EQ(window.width, 800);
  EXPECT_TRUE(all_zero(window));

  // A composer of its own, with the game image smaller than the window.
  int composed = 0;
  r.set_port(640, 360);
  r.set_auto_present(false);
  r.set_composer([&] {
    ++composed;
    r.draw_surface_ext(r.application_surface(), 0, 0, 1, 1, gfx::c_white, 1);
  });
  double dx = 0, dy = 0;
  r.compose_offset(dx, dy);
  EXPECT_EQ(dx, 80);
  EXPECT_EQ(dy, 45);
  r.begin_draw();
  EXPECT_EQ(r.surface_width(r.application_surface()), 640);
  r.compose();
  r.present();
  EXPECT_EQ(composed, 1);
  r.set_composer(nullptr);

  const int photo = r.screen_to_sprite();
  EXPECT_EQ(r.sprite_width(photo), 640);
  r.surface_resize(surf, 4, 2);
  EXPECT_EQ(r.surface_height(surf), 2);
  r.surface_free(surf);
  EXPECT_FALSE(r.surface_exists(surf));
  EXPECT_FALSE(r.surface_read(surf, 0, 0, 1, 1, back));
  r.sprite_delete(fox);
  r.sprite_delete(spr);
  EXPECT_FALSE(r.sprite_exists(spr));
}

TEST(gfx_null_renderer, answers_like_a_renderer_draws_nothing_and_keeps_quiet) {
  std::vector<std::string> gfx_lines;
  const int sink = add_log_sink([&](std::string_view line) {
    if (line.starts_with("gfx:")) gfx_lines.emplace_back(line);
  });
  auto r = gfx::renderer::create_null(800, 450);
  ASSERT_TRUE(r);
  run_a_frame_of_everything(*r);
  r.reset();
  remove_log_sink(sink);
  EXPECT_TRUE(gfx_lines.empty()) << gfx_lines.front();
}

// Without a context a stray GL call aborts the test above; with one current (a tool that
// draws for itself) it would quietly change that context's state instead.
TEST(gfx_null_renderer, leaves_a_current_gl_context_alone) {
  auto plat = make_headless_platform(64, 64);
  std::string error;
  ASSERT_TRUE(plat->create_gl_context(error)) << error;
  glClearColor(0.25f, 0.5f, 0.75f, 1);
  glBlendFunc(GL_ONE, GL_ZERO);
  glViewport(1, 2, 3, 4);
  auto state = [] {
    std::array<GLint, 10> ints{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &ints[0]);
    glGetIntegerv(GL_CURRENT_PROGRAM, &ints[1]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &ints[2]);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &ints[3]);
    glGetIntegerv(GL_VIEWPORT, &ints[4]);
    glGetIntegerv(GL_BLEND_SRC_RGB, &ints[8]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &ints[9]);
    std::array<GLfloat, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    std::vector<double> all(ints.begin(), ints.end());
    all.insert(all.end(), clear.begin(), clear.end());
    all.push_back(glIsEnabled(GL_BLEND));
    int names = 0;  // GL objects alive among the first ids
    for (GLuint id = 1; id <= 256; ++id) {
      names += glIsTexture(id) + glIsFramebuffer(id) + glIsBuffer(id) + glIsProgram(id) +
               glIsVertexArray(id);
    }
    all.push_back(names);
    return all;
  };
  const std::vector<double> before = state();
  {
    auto r = gfx::renderer::create_null(800, 450);
    run_a_frame_of_everything(*r);
    EXPECT_EQ(state(), before);
  }
  EXPECT_EQ(state(), before);
}

TEST(gfx_null_renderer, picture_files_fail_with_a_reason_and_are_not_written) {
  temp_dir dir;
  auto r = gfx::renderer::create_null();
  EXPECT_EQ(r->port_width(), 1024);
  EXPECT_EQ(r->port_height(), 575);
  for (int frame = 0; frame < 2; ++frame) {  // before any frame, and after one
    const fs::path shot = dir.path() / "shot.png";
    std::string error;
    EXPECT_FALSE(r->screenshot(shot.string(), error));
    EXPECT_NE(error.find("no renderer output"), std::string::npos) << error;
    const int surf = r->surface_create(8, 8);
    const fs::path saved = dir.path() / "surface.png";
    error.clear();
    EXPECT_FALSE(r->surface_save_png(surf, 0, 0, 8, 8, saved.string(), error));
    EXPECT_NE(error.find("no renderer output"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(saved));
    r->begin_draw();
    r->compose();
    r->present();
  }
}

}  // namespace
}  // namespace px::test
