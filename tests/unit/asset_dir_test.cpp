// Which asset tree the game reads: asked for, installed beside the program, or the built one.
#include "game/app/asset_dir.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

TEST(asset_dir, asked_then_installed_then_built) {
  test::temp_dir d;
  const fs::path prefix = d.path() / "usr";
  const fs::path exe = prefix / "bin" / "pixters";
  const std::string built = "/build/assets";
  fs::create_directories(prefix / "share" / "pixters");
  // Nothing installed yet (an empty folder is no asset tree): the built one.
  EXPECT_EQ(choose_assets_dir("", exe, "../share/pixters", built), built);
  test::write_file(prefix / "share" / "pixters" / "config.json", "{}");
  EXPECT_EQ(choose_assets_dir("", exe, "../share/pixters", built),
            (prefix / "share" / "pixters").string());
  EXPECT_EQ(choose_assets_dir("/mine", exe, "../share/pixters", built), "/mine");
  // A program whose place is unknown, or a folder named config.json, is not an install.
  EXPECT_EQ(choose_assets_dir("", fs::path(), "../share/pixters", built), built);
  fs::create_directories(d.path() / "odd" / "bin");
  fs::create_directories(d.path() / "odd" / "share" / "pixters" / "config.json");
  EXPECT_EQ(choose_assets_dir("", d.path() / "odd" / "bin" / "pixters", "../share/pixters", built),
            built);
  EXPECT_FALSE(executable_path().empty());
}

}  // namespace
}  // namespace px
