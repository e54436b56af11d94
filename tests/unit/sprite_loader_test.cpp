// Pictures loaded on demand: the cache by name, origins, the placeholder and the release.
#include "game/core/sprite_loader.hpp"

#include <gtest/gtest.h>

#include "game/core/game_context.hpp"
#include "gfx_fixture.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/image.hpp"
#include "test_support.hpp"

namespace px {
namespace {

class sprite_loader_test : public test::gfx_test {
 protected:
  void SetUp() override {
    gfx_test::SetUp();
    c.set_renderer(*gfx);
    c.assets_dir = (assets.path() / "assets").string();
    c.data_dir = (assets.path() / "data").string();
    c.gs.os_type = os_windows;
  }
  void write_png(const std::string& rel, int w, int h, const std::string& root = "assets") {
    const auto file = assets.path() / root / rel;
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(gfx::save_png(file.string(), gfx::make_image(w, h, 0x0000FF, 255), error)) << error;
  }
  int placeholder() const { return gfx->placeholder_sprite(); }

  test::temp_dir assets;
  game_context c;
};

TEST_F(sprite_loader_test, caches_by_name_until_released_then_loads_again) {
  write_png("menu/a.png", 4, 2);
  write_png("menu/b.png", 6, 6);
  const int a = loadSprite(c, "menu/a.png", "spr_a");
  ASSERT_TRUE(gfx->sprite_exists(a));
  EXPECT_NE(a, placeholder());
  // The cache goes by name: another path under the same name gives the first sprite.
  EXPECT_EQ(loadSprite(c, "menu/b.png", "spr_a", 0, 0), a);
  EXPECT_EQ(gfx->sprite_width(a), 4);
  EXPECT_EQ(cached_sprite(c, "spr_a"), a);
  const int b = loadSprite(c, "menu/b.png", "spr_b");
  EXPECT_EQ(c.gs.load_res, (std::deque<int>{a, b}));
  EXPECT_EQ(c.gs.load_res_name, (std::deque<std::string>{"spr_a", "spr_b"}));

  FreeRes(c);
  EXPECT_FALSE(gfx->sprite_exists(a));
  EXPECT_FALSE(gfx->sprite_exists(b));
  EXPECT_EQ(cached_sprite(c, "spr_a"), -1);
  EXPECT_TRUE(c.gs.load_res.empty());
  EXPECT_TRUE(c.gs.load_res_name.empty());
  EXPECT_TRUE(gfx->sprite_exists(placeholder()));

  const int again = loadSprite(c, "menu/b.png", "spr_a");
  EXPECT_TRUE(gfx->sprite_exists(again));
  EXPECT_EQ(gfx->sprite_width(again), 6);
  EXPECT_EQ(cached_sprite(c, "spr_a"), again);
}

TEST_F(sprite_loader_test, origin_arguments_are_edges_centre_or_pixels) {
  write_png("o.png", 5, 3);
  struct row {
    double xo, yo, want_x, want_y;
  };
  const row rows[] = {
      {1, 1, 2, 1},  // centre, integer division
      {1, 2, 2, 3},  // horizontal centre of the bottom edge
      {0, 0, 0, 0},  // top-left corner
      {2, 0, 5, 0},  // right edge
      {3, 7, 3, 7},  // pixels from the left and top
      {1.5, 4, 1.5, 4},
  };
  int n = 0;
  for (const auto& r : rows) {
    const std::string name = "spr_o" + std::to_string(n++);
    const int s = loadSprite(c, "o.png", name, r.xo, r.yo);
    EXPECT_EQ(gfx->sprite_xorigin(s), r.want_x) << name;
    EXPECT_EQ(gfx->sprite_yorigin(s), r.want_y) << name;
  }
}

TEST_F(sprite_loader_test, missing_file_gives_the_placeholder_until_the_file_appears) {
  EXPECT_EQ(loadSprite(c, "background/late.png", "spr_late"), placeholder());
  EXPECT_EQ(loadSprite(c, "background/late.png", "spr_late"), placeholder());
  EXPECT_TRUE(c.gs.load_res.empty());  // the placeholder is never released
  ASSERT_FALSE(c.notices.shown().empty());
  EXPECT_EQ(c.notices.shown().back().text, "sprite load error: background/late.png");

  write_png("background/late.png", 8, 8);
  const int s = loadSprite(c, "background/late.png", "spr_late");
  EXPECT_NE(s, placeholder());
  EXPECT_EQ(gfx->sprite_width(s), 8);
  FreeRes(c);
  EXPECT_TRUE(gfx->sprite_exists(placeholder()));
}

TEST_F(sprite_loader_test, refuses_paths_that_leave_their_folder_and_unreadable_files) {
  write_png("outside.png", 2, 2, ".");
  test::write_file(assets.path() / "assets" / "broken.png", "not a png at all");
  const std::vector<std::string> paths = {
      "../outside.png", "menu/../../outside.png", (assets.path() / "outside.png").string(),
      "broken.png",     "menu/none.png",          "",
      "notes.txt"};
  for (const auto& path : paths) {
    EXPECT_EQ(loadSprite(c, path, "spr_bad"), placeholder()) << path;
  }
  EXPECT_TRUE(c.gs.load_res.empty());
}

// Built-in sprites come by name through sprites/index.json; an entry whose fields have the
// wrong types gives the placeholder with a log line, and the other entries still load.
TEST_F(sprite_loader_test, wrong_value_types_in_the_sprite_index_give_the_placeholder) {
  write_png("sprites/spr_good.png", 3, 3);
  test::write_file(assets.path() / "assets" / "sprites" / "index.json", R"({
    "spr_good": {"frames": 1, "xorigin": 1, "yorigin": 1},
    "spr_frames_text": {"frames": "2"},
    "spr_origin_list": {"xorigin": [1]},
    "spr_file_number": {"file": 7},
    "spr_not_a_map": 3
  })");
  std::vector<std::string> lines;
  const int sink = add_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  for (const char* name : {"spr_frames_text", "spr_origin_list", "spr_file_number", "spr_not_a_map"})
    EXPECT_EQ(resource_sprite(c, name), placeholder()) << name;
  const int good = resource_sprite(c, "spr_good");
  remove_log_sink(sink);
  EXPECT_NE(good, placeholder());
  EXPECT_EQ(gfx->sprite_width(good), 3);
  int wrong_type = 0;
  for (const auto& l : lines) wrong_type += l.find("has the wrong type") != std::string::npos;
  EXPECT_EQ(wrong_type, 3);
}

TEST_F(sprite_loader_test, phones_show_no_message) {
  c.gs.os_type = os_android;
  EXPECT_EQ(loadSprite(c, "none.png", "spr_none"), placeholder());
  EXPECT_TRUE(c.notices.shown().empty());
}

TEST_F(sprite_loader_test, save_area_pictures_load_from_the_data_folder) {
  write_png("save_fox.png", 3, 3, "data");
  const int s = loadSprite(c, "save_fox.png", "spr_save_fox", 0, 0, sprite_root::save_area);
  EXPECT_NE(s, placeholder());
  EXPECT_EQ(loadSprite(c, "save_fox.png", "spr_other"), placeholder());
}

TEST_F(sprite_loader_test, skeleton_files_load_as_skeleton_sprites_and_are_released) {
  const auto dir = assets.path() / "assets" / "scenes";
  std::filesystem::create_directories(dir);
  for (const char* f : {"fox.json", "fox.atlas", "fox.png"}) {
    std::filesystem::copy_file(std::filesystem::path(PIXTERS_FIXTURES_DIR) / "skeleton" / f,
                               dir / f);
  }
  const int s = loadSprite(c, "scenes/fox.json", "spr_fox");
  ASSERT_NE(s, placeholder());
  EXPECT_NE(gfx->sprite_custom(s), nullptr);
  EXPECT_EQ(loadSprite(c, "scenes/fox.json", "spr_fox"), s);
  FreeRes(c);
  EXPECT_FALSE(gfx->sprite_exists(s));
  // A skeleton whose atlas is missing is a failed load like any other.
  std::filesystem::remove(dir / "fox.atlas");
  EXPECT_EQ(loadSprite(c, "scenes/fox.json", "spr_fox"), placeholder());
}

// A skeleton used once goes at once: the rest of the screen's pictures stay for the release.
TEST_F(sprite_loader_test, an_unloaded_sprite_goes_now_and_the_others_stay) {
  const auto dir = assets.path() / "assets" / "scenes";
  std::filesystem::create_directories(dir);
  for (const char* f : {"fox.json", "fox.atlas", "fox.png"}) {
    std::filesystem::copy_file(std::filesystem::path(PIXTERS_FIXTURES_DIR) / "skeleton" / f,
                               dir / f);
  }
  write_png("menu/a.png", 4, 2);
  const int a = loadSprite(c, "menu/a.png", "spr_a");
  const int fox = loadSprite(c, "scenes/fox.json", "spr_fox");
  ASSERT_NE(fox, placeholder());
  unload_sprite(c, fox, "spr_fox");
  EXPECT_FALSE(gfx->sprite_exists(fox));
  EXPECT_EQ(cached_sprite(c, "spr_fox"), -1);
  EXPECT_EQ(c.gs.load_res, (std::deque<int>{a}));
  EXPECT_EQ(c.gs.load_res_name, (std::deque<std::string>{"spr_a"}));
  // Unloading the placeholder (a failed load) or a stale id leaves everything as it was.
  const int missing = loadSprite(c, "scenes/missing.json", "spr_missing");
  unload_sprite(c, missing, "spr_missing");
  unload_sprite(c, fox, "spr_fox");
  EXPECT_TRUE(gfx->sprite_exists(placeholder()));
  EXPECT_TRUE(gfx->sprite_exists(a));
  const int again = loadSprite(c, "scenes/fox.json", "spr_fox");
  EXPECT_NE(again, placeholder());
  EXPECT_NE(again, fox);
  FreeRes(c);
  EXPECT_FALSE(gfx->sprite_exists(a));
  EXPECT_FALSE(gfx->sprite_exists(again));
}

// Pictures a screen names are read ahead; loaded in any order they are what a plain load
// gives, a failed read is a failed load, and a release drops what was never asked for.
TEST_F(sprite_loader_test, pictures_read_ahead_load_as_plain_ones) {
  const auto dir = assets.path() / "assets" / "scenes";
  std::filesystem::create_directories(dir);
  for (const char* f : {"fox.json", "fox.atlas", "fox.png"}) {
    std::filesystem::copy_file(std::filesystem::path(PIXTERS_FIXTURES_DIR) / "skeleton" / f,
                               dir / f);
  }
  std::filesystem::copy_file(dir / "fox.json", dir / "fox2.json");
  std::filesystem::copy_file(dir / "fox.atlas", dir / "fox2.atlas");
  write_png("menu/a.png", 4, 2);
  write_png("menu/b.png", 6, 6);
  prefetch_sprites(c, {{"scenes/fox.json", "spr_fox"},
                       {"menu/a.png", "spr_a"},
                       {"scenes/missing.json", "spr_missing"},
                       {"scenes/fox2.json", "spr_fox2"},
                       {"menu/b.png", "spr_b"},
                       {"menu/unused.png", "spr_unused"}});
  const int fox2 = loadSprite(c, "scenes/fox2.json", "spr_fox2");  // before the first
  const int b = loadSprite(c, "menu/b.png", "spr_b");
  const int fox = loadSprite(c, "scenes/fox.json", "spr_fox");
  EXPECT_EQ(loadSprite(c, "scenes/missing.json", "spr_missing"), placeholder());
  for (int s : {fox, fox2}) {
    ASSERT_NE(s, placeholder());
    EXPECT_NE(gfx->sprite_custom(s), nullptr);
  }
  EXPECT_EQ(gfx->sprite_width(b), 6);
  EXPECT_EQ(gfx->sprite_width(loadSprite(c, "menu/a.png", "spr_a")), 4);
  FreeRes(c);
  // Read ahead and released: the file as it is now.
  write_png("menu/b.png", 3, 3);
  EXPECT_EQ(gfx->sprite_width(loadSprite(c, "menu/b.png", "spr_b")), 3);
}

}  // namespace
}  // namespace px
