// The desktop icon drawn from the first pixter: a tinted pixter on a tile, at every size.
#include <gtest/gtest.h>

#include "icon.hpp"
#include "image.hpp"
#include "svg.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path assets = PIXTERS_ASSETS_DIR;
const fs::path source = PIXTERS_SOURCE_DIR;

TEST(AssetgenIcon, EverySizeIsTheTintedPixterOnItsTile) {
  for (int s : assetgen::icon_sizes()) {
    SCOPED_TRACE(s);
    assetgen::rgba_image img;
    ASSERT_TRUE(assetgen::read_png(assets / "icons" / assetgen::icon_png_name(s), img));
    ASSERT_EQ(img.width, s);
    ASSERT_EQ(img.height, s);
    EXPECT_EQ(img.at(0, 0)[3], 0) << "the rounded corner is clear";
    EXPECT_EQ(img.at(s / 2, s * 3 / 32)[3], 255) << "the tile is opaque";
  }
  // The pixter's white body takes the icon's warm tint: red over blue at the face's centre.
  assetgen::rgba_image big;
  ASSERT_TRUE(assetgen::read_png(assets / "icons" / assetgen::icon_png_name(256), big));
  const std::uint8_t* face = big.at(128, 118);
  EXPECT_GT(face[0], face[2] + 60);
  // The scalable icon is the same drawing.
  const std::string svg = assetgen::read_whole(assets / "icons" / "pixters.svg");
  const assetgen::rgba_image again = assetgen::render_svg_text(svg, 2.0);
  ASSERT_EQ(again.width, 256);
  EXPECT_EQ(again.px, big.px);
}

TEST(AssetgenIcon, ADrawingThatIsNoPixterIsRefusedWithAReason) {
  const char* cases[] = {
      "not xml",
      "<html/>",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><g id="col"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="line"/></svg>)",
  };
  for (const char* c : cases) {
    std::string error;
    EXPECT_EQ(assetgen::icon_svg(c, error), "") << c;
    EXPECT_FALSE(error.empty()) << c;
  }
}

}  // namespace
