// Surfaces, read-back, PNG files, the camera and the composition of the window.
#include <filesystem>

#include "gfx_fixture.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

using gfx::make_colour;
constexpr std::uint32_t red = make_colour(255, 0, 0);
constexpr std::uint32_t green = make_colour(0, 255, 0);
constexpr std::uint32_t blue = make_colour(0, 0, 255);

TEST_F(gfx_test, read_back_gives_the_top_row_first_and_zero_outside) {
  const int surf = gfx->surface_create(4, 3);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear_zero();
  gfx->draw_rectangle(0, 0, 4, 1, red, 1);    // top row
  gfx->draw_rectangle(0, 2, 1, 3, green, 1);  // bottom-left pixel
  gfx->pop_target();
  gfx::rgba_image img;
  ASSERT_TRUE(gfx->surface_read(surf, 0, 0, 4, 3, img));
  EXPECT_EQ(img.at(3, 0)[0], 255);
  EXPECT_EQ(img.at(0, 2)[1], 255);
  EXPECT_EQ(img.at(1, 1)[3], 0);
  // A rectangle hanging over the top-left corner: the outside reads as zero bytes.
  ASSERT_TRUE(gfx->surface_read(surf, -2, -1, 4, 4, img));
  EXPECT_EQ(img.at(0, 0)[3], 0);
  EXPECT_EQ(img.at(2, 1)[0], 255);  // surface (0, 0)
  EXPECT_EQ(img.at(2, 3)[1], 255);  // surface (0, 2)
  EXPECT_FALSE(gfx->surface_read(12345, 0, 0, 1, 1, img));
}

TEST_F(gfx_test, surface_to_sprite_to_drawing_keeps_every_pixel) {
  // A small pattern with translucent pixels, drawn 1:1 with blending off and read back.
  gfx::rgba_image pattern = gfx::make_image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = pattern.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 50);
      p[1] = static_cast<std::uint8_t>(y * 100);
      p[2] = static_cast<std::uint8_t>(17 * (x + y));
      p[3] = static_cast<std::uint8_t>(255 - x * 40);
    }
  }
  const int src = gfx->sprite_from_rgba(pattern.pixels.data(), 5, 3, 0, 0);
  const int a = gfx->surface_create(16, 16);
  ASSERT_TRUE(gfx->push_target(a));
  gfx->clear_zero();
  gfx->set_blend(gfx::blend_mode::off);
  gfx->draw_sprite(src, 0, 6, 4);
  gfx->pop_target();
  // Sprite from the surface rectangle with its origin at the centre, drawn by that origin.
  const int copy = gfx->sprite_from_surface(a, 6, 4, 5, 3, 2, 1);
  ASSERT_TRUE(gfx->sprite_exists(copy));
  EXPECT_EQ(gfx->sprite_width(copy), 5);
  EXPECT_DOUBLE_EQ(gfx->sprite_xorigin(copy), 2);
  const int b = gfx->surface_create(10, 10);
  ASSERT_TRUE(gfx->push_target(b));
  gfx->clear_zero();
  gfx->draw_sprite(copy, 0, 4, 5);  // top-left lands at (2, 4)
  gfx->pop_target();
  gfx->set_blend(gfx::blend_mode::normal);
  gfx::rgba_image back;
  ASSERT_TRUE(gfx->surface_read(b, 2, 4, 5, 3, back));
  EXPECT_EQ(back.pixels, pattern.pixels);
  EXPECT_EQ(gfx->sprite_image(copy, 0).pixels, pattern.pixels);
}

TEST_F(gfx_test, png_files_round_trip_and_bad_files_fail_cleanly) {
  temp_dir dir;
  gfx::rgba_image img = gfx::make_image(7, 5);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    img.pixels[i] = static_cast<std::uint8_t>(i * 37 % 256);
  }
  const std::string file = (dir.path() / "pic.png").string();
  std::string error;
  ASSERT_TRUE(gfx::save_png(file, img, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  gfx::rgba_image back;
  ASSERT_TRUE(gfx::load_png(file, back, error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, img.pixels);

  // A surface rectangle saved as PNG reads back the same as its pixels.
  const int surf = gfx->surface_create(8, 8);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear(blue, 1);
  gfx->draw_rectangle(2, 3, 4, 5, red, 1);
  gfx->pop_target();
  const std::string shot = (dir.path() / "part.png").string();
  ASSERT_TRUE(gfx->surface_save_png(surf, 2, 3, 3, 2, shot, error)) << error;
  ASSERT_TRUE(gfx::load_png(shot, back, error));
  gfx::rgba_image direct;
  ASSERT_TRUE(gfx->surface_read(surf, 2, 3, 3, 2, direct));
  EXPECT_EQ(back.pixels, direct.pixels);
  EXPECT_EQ(back.at(0, 0)[0], 255);
  EXPECT_EQ(back.at(2, 0)[2], 255);

  // Missing, empty, truncated and foreign files: an error, an empty image, no crash.
  const std::string bytes = read_file(file);
  write_file(dir.path() / "empty.png", "");
  write_file(dir.path() / "half.png", bytes.substr(0, bytes.size() / 2));
  write_file(dir.path() / "text.png", "not a picture at all");
  for (const char* bad : {"missing.png", "empty.png", "half.png", "text.png"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(gfx::load_png((dir.path() / bad).string(), back, error));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(gfx->sprite_add((dir.path() / bad).string(), 1, 0, 0, error), gfx::no_sprite);
  }
}

TEST_F(gfx_test, camera_maps_layout_units_to_port_pixels) {
  struct camera_case {
    gfx::view_rect view;
    int port_w, port_h;
    double x1, y1, x2, y2;   // rectangle in layout units
    int px, py;              // a port pixel inside its image
    int outside_x, outside_y;
  };
  const camera_case cases[] = {
      // Reference area on a same-sized port: one to one.
      {{0, 0, 1024, 575}, 1024, 575, 100, 50, 110, 60, 105, 55, 111, 55},
      // Reference area on a double-sized port: each unit is two pixels.
      {{0, 0, 1024, 575}, 2048, 1150, 100, 50, 110, 60, 219, 119, 221, 119},
      // A view starting left of the reference (wide display): x = -126 is pixel 0.
      {{-126, 0, 1276, 575}, 1276, 575, -126, 0, -116, 10, 0, 0, 10, 0},
  };
  for (const camera_case& c : cases) {
    SCOPED_TRACE(c.port_w);
    gfx->set_camera(c.view);
    gfx->set_port(c.port_w, c.port_h);
    gfx->set_clear_colour(gfx::c_black, 1);
    gfx->begin_draw();
    gfx->draw_rectangle(c.x1, c.y1, c.x2, c.y2, red, 1);
    gfx->flush();
    const int app = gfx->application_surface();
    EXPECT_EQ(gfx->surface_width(app), c.port_w);
    EXPECT_EQ(gfx->surface_height(app), c.port_h);
    EXPECT_EQ(pixel(app, c.px, c.py), (rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(app, c.outside_x, c.outside_y), (rgba{0, 0, 0, 255}));
    gfx->compose();
    gfx->present();
  }
}

TEST_F(gfx_test, window_shows_the_game_image_centred_with_bars) {
  open(800, 400);
  gfx->set_port(600, 400);
  gfx->set_camera({0, 0, 600, 400});
  gfx->set_clear_colour(green, 1);
  gfx->begin_draw();
  gfx->draw_rectangle(0, 0, 600, 10, red, 1);  // the game image's top edge
  gfx->compose();
  gfx->present();
  gfx::rgba_image win = gfx->read_window();
  ASSERT_EQ(win.width, 800);
  ASSERT_EQ(win.height, 400);
  EXPECT_EQ(win.at(50, 200)[1], 0);     // bar left
  EXPECT_EQ(win.at(750, 200)[1], 0);    // bar right
  EXPECT_EQ(win.at(100, 200)[1], 255);  // game image from x = 100
  EXPECT_EQ(win.at(699, 200)[1], 255);
  EXPECT_EQ(win.at(400, 2)[0], 255);    // its top row at the window's top
  EXPECT_EQ(win.at(400, 398)[0], 0);

  // With automatic presentation off the composer draws the window instead.
  gfx->set_auto_present(false);
  gfx->set_composer([this] { gfx->draw_rectangle(0, 0, 10, 10, blue, 1); });
  gfx->begin_draw();
  gfx->compose();
  gfx->present();
  win = gfx->read_window();
  EXPECT_EQ(win.at(5, 5)[2], 255);
  EXPECT_EQ(win.at(400, 200)[1], 0);  // no game image, black
  gfx->set_composer(nullptr);

  // The photograph of the game image is opaque and centred on its origin.
  const int photo = gfx->screen_to_sprite();
  ASSERT_TRUE(gfx->sprite_exists(photo));
  EXPECT_EQ(gfx->sprite_width(photo), 600);
  EXPECT_DOUBLE_EQ(gfx->sprite_xorigin(photo), 300);
  EXPECT_DOUBLE_EQ(gfx->sprite_yorigin(photo), 200);
  const gfx::rgba_image img = gfx->sprite_image(photo, 0);
  EXPECT_EQ(img.at(10, 100)[1], 255);
  EXPECT_EQ(img.at(10, 100)[3], 255);

  // A resized window: the window image follows.
  plat->set_window_size(640, 480);
  gfx->begin_draw();
  gfx->compose();
  gfx->present();
  EXPECT_EQ(gfx->read_window().width, 640);
}

// A game image as large as the window is shown without a copy; whatever happens after the
// composition, the window image must still hold exactly the composed frame.
TEST_F(gfx_test, window_keeps_the_composed_frame_while_the_next_one_is_drawn) {
  constexpr std::uint32_t yellow = make_colour(255, 255, 0);
  open(64, 32);
  gfx->set_port(64, 32);
  gfx->set_camera({0, 0, 64, 32});
  gfx->set_clear_colour(green, 0.5);  // translucent: the window keeps the alpha as drawn
  gfx->begin_draw();
  gfx->draw_rectangle(0, 0, 8, 8, red, 1);
  gfx->compose();
  gfx->present();
  const int app = gfx->application_surface();
  const auto window_pixel = [&](int x, int y) {
    const gfx::rgba_image win = gfx->read_window();
    const std::uint8_t* p = win.at(x, y);
    return rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(window_pixel(2, 2), (rgba{255, 0, 0, 255}));
  const rgba translucent = pixel(app, 40, 20);
  EXPECT_LT(translucent[3], 255);
  EXPECT_EQ(window_pixel(40, 20), translucent);

  // The next frame, half drawn: the window still shows the last one.
  gfx->set_clear_colour(blue, 1);
  gfx->begin_draw();
  gfx->draw_rectangle(40, 16, 48, 24, red, 1);
  gfx->flush();
  EXPECT_EQ(window_pixel(2, 2), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(window_pixel(44, 20), translucent);

  // Drawn over the window after composition (as a toast is): lands on this frame only.
  gfx->compose();
  gfx->draw_rectangle(0, 24, 8, 32, yellow, 1);
  gfx->present();
  EXPECT_EQ(window_pixel(4, 28), (rgba{255, 255, 0, 255}));
  EXPECT_EQ(window_pixel(44, 20), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(window_pixel(2, 2), (rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixel(app, 4, 28), (rgba{0, 0, 255, 255}));

  // Drawn into the game image after composition: the window keeps what was composed.
  gfx->begin_draw();
  gfx->compose();
  gfx->present();
  ASSERT_TRUE(gfx->push_target(app));
  gfx->draw_rectangle(16, 0, 24, 8, yellow, 1);
  gfx->pop_target();
  EXPECT_EQ(pixel(app, 20, 4), (rgba{255, 255, 0, 255}));
  EXPECT_EQ(window_pixel(20, 4), (rgba{0, 0, 255, 255}));
  // And a screenshot taken then is of the composed frame too.
  const temp_dir dir;
  std::string error;
  ASSERT_TRUE(gfx->screenshot((dir.path() / "shot.png").string(), error)) << error;
  gfx::rgba_image shot;
  ASSERT_TRUE(gfx::load_png((dir.path() / "shot.png").string(), shot, error)) << error;
  EXPECT_EQ(shot.at(20, 4)[0], 0);
  EXPECT_EQ(shot.at(20, 4)[2], 255);
}

// A clear to the colour a surface was last cleared to may be skipped only while nothing
// else was drawn into it since.
TEST_F(gfx_test, clearing_again_after_drawing_clears) {
  const int surf = gfx->surface_create(4, 4);
  const auto clear_red = [&] {
    ASSERT_TRUE(gfx->push_target(surf));
    gfx->clear(red, 1);
    gfx->pop_target();
  };
  clear_red();
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->draw_rectangle(0, 0, 2, 2, blue, 1);
  gfx->pop_target();
  clear_red();
  EXPECT_EQ(pixel(surf, 0, 0), (rgba{255, 0, 0, 255}));
  gfx->surface_resize(surf, 5, 5);
  clear_red();
  EXPECT_EQ(pixel(surf, 4, 4), (rgba{255, 0, 0, 255}));

  // The game image, frame after frame, with the window shown from it.
  open(32, 16);
  gfx->set_port(32, 16);
  gfx->set_camera({0, 0, 32, 16});
  gfx->set_clear_colour(green, 1);
  const int app = gfx->application_surface();
  for (const bool draw : {false, false, true, false, false}) {
    gfx->begin_draw();
    if (draw) gfx->draw_rectangle(0, 0, 8, 8, blue, 1);
    gfx->compose();
    gfx->present();
    const rgba expected = draw ? rgba{0, 0, 255, 255} : rgba{0, 255, 0, 255};
    EXPECT_EQ(pixel(app, 2, 2), expected);
    const gfx::rgba_image win = gfx->read_window();
    EXPECT_EQ((rgba{win.at(2, 2)[0], win.at(2, 2)[1], win.at(2, 2)[2], win.at(2, 2)[3]}),
              expected);
  }
}

TEST_F(gfx_test, surface_lifetime_and_target_stack) {
  EXPECT_EQ(gfx->surface_create(0, 10), gfx::no_surface);
  EXPECT_EQ(gfx->surface_create(-5, 10), gfx::no_surface);
  const int outer = gfx->surface_create(4, 4);
  const int inner = gfx->surface_create(2, 2);
  ASSERT_TRUE(gfx->push_target(outer));
  gfx->clear(red, 1);
  ASSERT_TRUE(gfx->push_target(inner));
  EXPECT_EQ(gfx->current_target(), inner);
  gfx->clear(green, 1);
  gfx->pop_target();
  EXPECT_EQ(gfx->current_target(), outer);
  gfx->draw_rectangle(0, 0, 1, 1, blue, 1);  // lands in outer again
  gfx->pop_target();
  EXPECT_EQ(pixel(outer, 0, 0), (rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixel(outer, 3, 3), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(inner, 1, 1), (rgba{0, 255, 0, 255}));
  gfx->surface_resize(inner, 3, 5);
  EXPECT_EQ(gfx->surface_height(inner), 5);
  EXPECT_EQ(pixel(inner, 1, 1), (rgba{0, 0, 0, 0}));
  gfx->surface_free(inner);
  EXPECT_FALSE(gfx->surface_exists(inner));
  EXPECT_FALSE(gfx->push_target(inner));
  gfx->draw_surface_ext(inner, 0, 0, 1, 1, gfx::c_white, 1);  // logged, nothing drawn
  gfx->surface_free(inner);                                   // twice: harmless
  gfx->pop_target();                                          // empty stack: harmless
}

}  // namespace
}  // namespace px::test

namespace px::test {
namespace {

// The desktop context (SDL) runs the same renderer. SDL's offscreen video driver gives it a
// GL context without a display; where that driver is missing the test is skipped.
TEST(gfx_window_platform, draws_and_composes_like_the_headless_one) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto plat = make_window_platform(320, 200, error);
  if (!plat) GTEST_SKIP() << "no SDL video: " << error;
  if (!plat->create_gl_context(error)) GTEST_SKIP() << "no GL on SDL's offscreen driver: " << error;
  auto gfx = gfx::renderer::create(*plat, error);
  ASSERT_TRUE(gfx) << error;
  gfx->set_port(320, 200);
  gfx->set_camera({0, 0, 1024, 575});
  gfx->begin_draw();
  gfx->draw_rectangle(0, 0, 512, 575, gfx::make_colour(255, 0, 0), 1);  // the left half
  gfx->compose();
  gfx->present();
  const gfx::rgba_image win = gfx->read_window();
  ASSERT_EQ(win.width, 320);
  EXPECT_EQ(win.at(10, 10)[0], 255);
  EXPECT_EQ(win.at(300, 190)[0], 0);
  // Resized, the window keeps drawing at its new size.
  plat->set_window_size(400, 300);
  gfx->set_port(400, 300);
  gfx->begin_draw();
  gfx->draw_rectangle(0, 0, 512, 575, gfx::make_colour(255, 0, 0), 1);
  gfx->compose();
  gfx->present();
  const gfx::rgba_image resized = gfx->read_window();
  EXPECT_EQ(resized.width, 400);
  EXPECT_EQ(resized.height, 300);
  EXPECT_EQ(resized.at(150, 250)[0], 255);
  EXPECT_EQ(resized.at(250, 250)[0], 0);
  gfx.reset();
}

}  // namespace
}  // namespace px::test
