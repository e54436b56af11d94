// The menu on windows of different shapes: the background covers the visible rectangle, the
// reference area sits in the middle, and bars appear only where the shape is out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "runtime/gfx/image.hpp"
#include "test_support.hpp"

namespace px {
namespace {

constexpr std::uint32_t outer = 0x00A000;  // green around the reference area
constexpr std::uint32_t inner = 0xC80000;  // blue inside it

// A 1440 x 800 background whose centred 1024 x 576 middle is the reference area, and the
// built art the menu shows (its buttons, preview and strip, clear of the points).
void write_assets(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "background");
  const std::string built = std::string(PIXTERS_BUILD_DIR) + "/assets/";
  fs::copy_file(built + "config.json", root / "config.json");
  for (const char* dir : {"sprites", "menu", "pixters", "previews"})
    fs::copy(built + dir, root / dir, fs::copy_options::recursive);
  auto img = gfx::make_image(1440, 800, outer, 255);
  for (int y = 112; y < 688; ++y) {
    for (int x = 208; x < 1232; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = 0;
      p[1] = 0;
      p[2] = 200;
    }
  }
  std::string error;
  ASSERT_TRUE(gfx::save_png((root / "background" / "menu_bg.png").string(), img, error));
}

std::uint32_t colour_at(const gfx::rgba_image& img, int x, int y) {
  const std::uint8_t* p = img.at(x, y);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16;
}

TEST(view_background, menu_fills_wide_and_square_windows) {
  test::temp_dir d;
  write_assets(d.path() / "assets");
  struct point {
    int x, y;
    std::uint32_t want;
  };
  struct row {
    const char* window;
    std::vector<point> points;
  };
  const row rows[] = {
      // 2400 x 1080: no bars; the wider view shows the background beyond the reference area.
      {"2400x1080",
       {{0, 0, outer},
        {2399, 1079, outer},
        {120, 540, outer},
        {2280, 540, outer},
        {1200, 38, inner},  // above the preview
        {300, 20, inner},
        {2100, 1060, inner}}},
      // 800 x 800: clamped to 1.28, a port of 800 x 625 with bars above and below.
      {"800x800",
       {{400, 40, 0},
        {400, 760, 0},
        {400, 100, outer},
        {400, 700, outer},
        {500, 191, inner},  // above the preview
        {2, 400, inner},
        {797, 400, inner}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.window);
    const auto data = d.path() / (std::string("data_") + r.window);
    const auto shot = d.path() / (std::string(r.window) + ".png");
    const auto dump = d.path() / (std::string(r.window) + ".json");
    const auto script = d.path() / "menu.txt";
    test::write_file(script,
                     "set settings.lang \"en\"\nset settings.pixt_intro 0\n"
                     "set game_state.current_mod \"en\"\nuntil-screen menu\nframes 40\n"
                     "screenshot " +
                         shot.string() + "\ndump " + dump.string() + "\n");
    auto res = test::run_pixters({"--headless", "--window", r.window, "--assets",
                                  (d.path() / "assets").string(), "--data-dir", data.string(),
                                  "--script", script.string()});
    ASSERT_EQ(res.exit_code, 0) << res.output;
    EXPECT_EQ(res.output.find("sprite load error"), std::string::npos) << res.output;
    gfx::rgba_image img;
    std::string error;
    ASSERT_TRUE(gfx::load_png(shot.string(), img, error)) << error;
    for (const auto& p : r.points) {
      EXPECT_EQ(colour_at(img, p.x, p.y), p.want) << p.x << "," << p.y;
    }
    // The background is loaded on demand, cached under its name, released at the next change.
    const auto state = nlohmann::json::parse(test::read_file(dump));
    const auto& gs = state["game_state"];
    const auto& names = gs["load_res_name"];
    const auto at = std::find(names.begin(), names.end(), "spr_bg_menu");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(gs["load_res"][static_cast<std::size_t>(at - names.begin())],
              gs["sprites"]["spr_bg_menu"]);
    EXPECT_EQ(state["entities"]["bg"][0]["spr"], gs["sprites"]["spr_bg_menu"]);
  }
}

}  // namespace
}  // namespace px
