// The colouring screen's picture: its regions, saved colours, bookkeeping and pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/app/game.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"
#include "scene_fixture.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Colours are stored with red in the low byte, so the integer reads backwards from the hex in the
// comment: 3490034 is 0x3540F2, which gives red 0xF2, green 0x40, blue 0x35.
constexpr std::uint32_t red = 3490034;    // #F24035
// Same byte order: 2995737 is 0x2DB619, so red is 0x19, green 0xB6 and blue 0x2D. The pixel checks
// below spell these bytes out in red, green, blue order.
constexpr std::uint32_t green = 2995737;  // #19B62D


// Writes the map straight to the scene's save file, so it must run before the open_picture call
// that is meant to see it. The map is keyed by region number as text. A failed ASSERT here returns
// only from this helper; the calling test is marked failed but carries on.
void save_map(test::game_harness& run, const std::string& scene, const json& m) {
  std::string error;
  // A fresh data directory may not have the saves folder yet. create_directories accepts one that
  // already exists, so repeated calls within a test are fine.
  fs::create_directories(run.paths().saves_dir());
  ASSERT_TRUE(run.save_map(run.paths().save_map(scene), m, error)) << error;
}

// Compares channel by channel with an absolute tolerance. EXPECT rather than ASSERT lets one bad
// pixel report all three channels, which shows whether the tint or only the brightness is off.
void expect_near(std::array<int, 3> got, std::array<int, 3> want, int tolerance,
                 const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " channel " << k;
}

TEST(paint_scene, regions_are_found_tinted_and_counted) {
  // Locals are destroyed in reverse order, so the harness goes before the directory object it was
  // set up from. The other tests declare the two in the same order.
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->regions().scene_col_cnt, 3);  // 7 (three slots), 2 and 9
  EXPECT_EQ(s->regions().scene_hit_cnt, 0);
  ASSERT_FALSE(s->skeleton().empty());
  const auto& pose = s->skeleton().instance().pose();
  for (const char* slot : {"slot7", "slot_7", "slot7_b"}) {
    const auto tint = pose.slot_colour(slot);
    // Stops before the dereference below, which would be undefined on an empty optional.
    ASSERT_TRUE(tint) << slot;
    // 65287 is 0x00FF07: the low byte, red, is the region number 7, green is 255 and blue is 0.
    // All three slots carry the same value because they form one region, and the identification
    // image below shows it as pixel 7, 255, 0.
    EXPECT_EQ(skel::colour_integer(*tint), 65287u) << slot;
  }
  // A slot that belongs to no region stays white, so its red byte of 255 is not one of the region
  // numbers used here.
  EXPECT_EQ(skel::colour_integer(*pose.slot_colour("lines")), 0xFFFFFFu);
  EXPECT_EQ(run.state_at("game_state.sprites.spr_anim_scene_boat"), s->sprite_index);
  EXPECT_EQ(s->near_start(), 20);
  EXPECT_EQ(s->near_end(), 50);
  EXPECT_EQ(run.state_at("settings.alive_new.boat"), 0);
  EXPECT_EQ(run.state_at("settings.completed.boat"), 0);
  EXPECT_EQ(run.count<paint_color>(), 36u);
}

TEST(paint_scene, identification_image_carries_exact_region_tints) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  save_map(run, "boat", json{{"7", red}});  // colours never reach the identification image
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  auto& r = run.gfx();
  const int hit = r.shader("shd_hit");
  ASSERT_GE(hit, 0);
  const int surface = r.surface_create(1024, 1024);
  ASSERT_TRUE(r.push_target(surface));
  // Pixels the picture doesn't cover must read as four zeros, which the last check relies on.
  r.clear_zero();
  // The shader has to be set before the picture is drawn and reset afterwards, while the surface
  // is still the target.
  r.shader_set(hit);
  s->draw_picture(s->image_index);
  r.shader_reset();
  r.pop_target();
  gfx::rgba_image img;
  // Read back after the target is popped. The pixels land in img, so the lambda can still use them
  // once the surface is freed.
  ASSERT_TRUE(r.surface_read(surface, 0, 0, 1024, 1024, img));
  r.surface_free(surface);
  auto at = [&](int x, int y) {
    const auto* p = img.at(x, y);
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(305, 360), (std::array<int, 4>{7, 255, 0, 255}));  // shading too
  EXPECT_EQ(at(365, 348), (std::array<int, 4>{7, 255, 0, 255}));  // "slot7_b"
  EXPECT_EQ(at(395, 348), (std::array<int, 4>{2, 255, 0, 255}));
  EXPECT_EQ(at(425, 348), (std::array<int, 4>{255, 255, 255, 255}));  // decoration
  EXPECT_EQ(at(200, 348), (std::array<int, 4>{0, 0, 0, 0}));          // nothing drawn
}

TEST(paint_scene, saved_colours_show_shaded_inside_the_window_only) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  save_map(run, "boat", json{{"7", red}, {"9", green}});
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  // Regions 7 and 9 have saved colours and region 2 has none. Region 7 counts once although three
  // slots show it.
  EXPECT_EQ(s->regions().scene_hit_cnt, 2);
  // The colours are checked on screen, so a frame has to be drawn before pixels are read.
  run.frames(1);
  // Paper of region 7 in all three of its slots: the colour itself.
  for (int x : {305, 335, 365}) expect_near(run.pixel(x, 348), {0xF2, 0x40, 0x35}, 40, "paper");
  // Its grey shading keeps the shading: about half the colour.
  expect_near(run.pixel(305, 360), {0x79, 0x20, 0x1A}, 30, "shading");
  // Region 2 is uncoloured: the art as drawn.
  expect_near(run.pixel(395, 348), {255, 255, 255}, 2, "uncoloured paper");
  expect_near(run.pixel(395, 360), {128, 128, 128}, 2, "uncoloured shading");
  // Decoration keeps its own colours.
  expect_near(run.pixel(425, 348), {0, 0, 255}, 2, "decoration");
  // Region 9 straddles the window's left edge (x = 23): drawn inside, nothing outside.
  expect_near(run.pixel(25, 348), {0x19, 0xB6, 0x2D}, 40, "inside the window");
  const auto outside = run.pixel(10, 348);
  // Fails only if all three channels are within 40 of the green, so a background that happens to
  // share one or two channels with it still passes.
  EXPECT_FALSE(std::abs(outside[0] - 0x19) < 40 && std::abs(outside[1] - 0xB6) < 40 &&
               std::abs(outside[2] - 0x2D) < 40)
      << outside[0] << "," << outside[1] << "," << outside[2];
}

TEST(paint_scene, completed_follows_the_picture_when_it_opens) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::add_fixture_scene(d.path() / "assets", "bolid", "plain");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  // No region at all: 0 of 0 is complete.
  test::open_picture(run, "bolid");
  EXPECT_EQ(run.state_at("settings.completed.bolid"), 1);
  // Every region coloured: complete again on reopening.
  save_map(run, "boat", json{{"7", red}, {"2", red}, {"9", green}});
  // Completion is worked out on opening: the saved map covers 3 of 3 regions, so the flag is set
  // without any tap.
  test::open_picture(run, "boat");
  EXPECT_EQ(run.state_at("settings.completed.boat"), 1);
  // Cleared since: back to 0.
  save_map(run, "boat", json::object());
  // The empty map replaces the full one, and opening must lower the flag as well as raise it.
  test::open_picture(run, "boat");
  EXPECT_EQ(run.state_at("settings.completed.boat"), 0);
}

TEST(paint_scene, missing_damaged_and_foreign_saves) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  fs::create_directories(run.paths().saves_dir());
  // Not valid JSON. The picture must still open, with nothing coloured.
  test::write_file(run.paths().save_map("boat"), "{not a map");
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->regions().scene_hit_cnt, 0);
  // Colours for regions this picture lacks survive the next save.
  save_map(run, "boat", json{{"150", red}, {"7", green}});
  s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  // Saves at once: the map and the picture are read back below with no frame run in between.
  s->command(paint_scene::cmd_save);
  const auto back = run.load_map(run.paths().save_map("boat"));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["150"], red);
  EXPECT_EQ((*back)["7"], green);
  // 16777215 is 0xFFFFFF, white: a region of this picture without a colour is written out too, not
  // left out of the map.
  EXPECT_EQ((*back)["2"], 16777215);
  // The save picture follows the screen's rule, every region in its full colour.
  const auto picture = skel::read_png_rgba(run.paths().save_picture("boat"));
  ASSERT_TRUE(picture.ok());
  ASSERT_EQ(picture.value().width, 641);
  ASSERT_EQ(picture.value().height, 360);
  auto at = [&](int px, int py) {
    // Rows are stored one after another, four bytes to a pixel. For (245, 174) that is (174 * 641
    // + 245) * 4 = 447116.
    const auto i = static_cast<std::size_t>((py * 641 + px) * 4);
    const auto& p = picture.value().pixels;
    return std::array<int, 3>{p[i], p[i + 1], p[i + 2]};
  };
  // The saved picture's top left corner is screen point (60, 174), so screen pixel (305, 348) is
  // read at (245, 174). Region 7 is green here because the second map gave it that colour.
  expect_near(at(305 - 60, 348 - 174), {0x19, 0xB6, 0x2D}, 40, "saved region 7");
  expect_near(at(395 - 60, 348 - 174), {255, 255, 255}, 2, "saved uncoloured region");
}

TEST(paint_scene, a_missing_picture_is_the_placeholder_and_everything_is_freed_at_the_end) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  auto& r = run.gfx();
  auto* s = test::open_picture(run, "balloon");  // no such file in this tree
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sprite_index, r.placeholder_sprite());
  EXPECT_EQ(s->regions().scene_col_cnt, 0);
  // The placeholder has no regions, so 0 of 0 counts as complete, as for a picture drawn without
  // any.
  EXPECT_EQ(run.state_at("settings.completed.balloon"), 1);
  EXPECT_TRUE(r.surface_exists(s->hit_surface()));
  s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  // Leaving the missing picture must not free the placeholder, which belongs to the renderer and
  // is needed again below.
  EXPECT_TRUE(r.sprite_exists(r.placeholder_sprite()));
  // Copied out because the next open replaces the scene, after which s must not be used.
  const int boat_sprite = s->sprite_index;
  EXPECT_TRUE(r.sprite_exists(boat_sprite));
  test::open_picture(run, "balloon");
  EXPECT_FALSE(r.sprite_exists(boat_sprite));
  EXPECT_EQ(run.count<paint_scene>(), 1u);
  EXPECT_TRUE(r.sprite_exists(r.placeholder_sprite()));
}

TEST(paint_scene, slot_numbers_above_199_are_shown_on_desktop) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "boat");
  std::string text = test::read_file(d.path() / "assets" / "scenes" / "boat.json");
  // The search includes both quotes, so only the exact name matches, and 7 is its length with
  // them. The replacement has "slot25" where the closing quote would be, so it never matches again
  // and the loop ends.
  for (std::size_t at; (at = text.find("\"slot2\"")) != std::string::npos;)
    text.replace(at, 7, "\"slot250\"");
  test::write_file(d.path() / "assets" / "scenes" / "boat.json", text);
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "boat");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->regions().scene_col_cnt, 3);  // 250 counts but can never be coloured
  bool shown = false;
  // Other notices may be shown as well, so the whole list is searched for the exact text.
  for (const auto& n : run.c().notices.shown())
    shown = shown || n.text == "slot out of range >>>------> 250";
  EXPECT_TRUE(shown);
}

TEST(paint_scene, nudged_scenes_and_unknown_names) {
  test::temp_dir d;
  test::add_fixture_scene(d.path() / "assets", "pool");
  test::add_fixture_scene(d.path() / "assets", "fox");
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  auto* s = test::open_picture(run, "pool");
  ASSERT_NE(s, nullptr);
  // The two scenes are placed differently: pool sits 4 to the right of fox and 8 below it.
  EXPECT_DOUBLE_EQ(s->x, 384);
  EXPECT_DOUBLE_EQ(s->y, 368);
  s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->x, 380);
  EXPECT_DOUBLE_EQ(s->y, 360);
  EXPECT_EQ(run.state_at("game_state.scene_n"), 38);
  std::string error;
  // A name that isn't a scene is refused: the call returns false and says why in error.
  EXPECT_FALSE(run.open_scene("../../etc/passwd", error));
  EXPECT_FALSE(error.empty());
}

// The generated "fox" with every second region coloured: the counts follow the save map, and
// the screenshot (build/paint_fox_half.png) shows the picture inside its window.
TEST(paint_scene, generated_fox_opens_with_half_of_its_regions_coloured) {
  const fs::path built = fs::path(PIXTERS_BUILD_DIR) / "assets";
  // The generated assets come from the build, so the test is skipped, not failed, where they are
  // absent.
  if (!fs::exists(built / "scenes" / "fox.json")) GTEST_SKIP() << "assets not built";
  test::temp_dir d;
  fs::create_directories(d.path() / "assets");
  // Links each top-level entry into the temporary tree instead of copying the assets.
  for (const auto& entry : fs::directory_iterator(built))
    fs::create_symlink(entry.path(), d.path() / "assets" / entry.path().filename());
  test::game_harness run(test::picture_setup(d.path()));
  ASSERT_TRUE(run.ok()) << run.error();
  // Learn the regions first, then colour every second one.
  auto* s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  std::vector<int> regions;
  for (int n = 0; n < region_count; ++n) {
    // A set entry in prest_slots marks a number this picture uses. Walking upwards leaves the list
    // sorted and free of duplicates.
    if (s->regions().prest_slots[static_cast<std::size_t>(n)]) regions.push_back(n);
  }
  // With four or more regions, colouring every second one leaves at least two uncoloured, so the
  // picture can't count as complete below.
  ASSERT_GE(regions.size(), 4u);
  json m = json::object();
  const auto palette = run.state_at("game_state.draw_colors");
  // Steps through list positions, not region numbers. The palette index jumps 0, 14, 28 and so on,
  // wrapping at the palette's length, to vary the colours.
  for (std::size_t i = 0; i < regions.size(); i += 2)
    m[std::to_string(regions[i])] = palette[(i * 7) % palette.size()];
  save_map(run, "fox", m);
  s = test::open_picture(run, "fox");
  ASSERT_NE(s, nullptr);
  // Starting at position 0 rounds the half up: five regions colour positions 0, 2 and 4, and (5 +
  // 1) / 2 is 3.
  EXPECT_EQ(s->regions().scene_hit_cnt, static_cast<int>((regions.size() + 1) / 2));
  EXPECT_EQ(s->regions().scene_col_cnt, static_cast<int>(regions.size()));
  EXPECT_EQ(run.state_at("settings.completed.fox"), 0);
  std::string error;
  // Written to the build directory rather than the temporary one, so it can be looked at after the
  // test.
  EXPECT_TRUE(
      run.gfx().screenshot((fs::path(PIXTERS_BUILD_DIR) / "paint_fox_half.png").string(), error))
      << error;
}

}  // namespace
}  // namespace px
