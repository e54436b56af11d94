#pragma once
// Colouring pictures for the harness: the fixture pictures under catalogue names, and opening
// one the way the menu does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/coloring/paint_scene.hpp"
#include "game_harness.hpp"

namespace px::test {

// Puts a fixture picture of tests/fixtures/paint ("regions": regions 7 in three slots, 2 and
// 9; "plain": no region) into an asset tree under this scene name, with the built tree's
// pictures of the colouring screen around it (frame, panel, buttons, built-in sprites).
inline void add_fixture_scene(const std::filesystem::path& assets, const std::string& scene,
                              const std::string& fixture = "regions") {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(PIXTERS_FIXTURES_DIR) / "paint";
  const auto over = fs::copy_options::overwrite_existing;
  fs::create_directories(assets / "scenes");
  fs::copy_file(src / (fixture + ".json"), assets / "scenes" / (scene + ".json"), over);
  fs::copy_file(src / (fixture + ".atlas"), assets / "scenes" / (scene + ".atlas"), over);
  fs::copy_file(src / "regions.png", assets / "scenes" / "regions.png", over);
  const fs::path built = fs::path(PIXTERS_BUILD_DIR) / "assets";
  // The built tree's config: without its key nothing is saved.
  fs::copy_file(built / "config.json", assets / "config.json", over);
  for (const char* folder : {"coloring", "pixters", "UI", "sprites"}) {
    if (fs::exists(assets / folder)) continue;
    fs::copy(built / folder, assets / folder, fs::copy_options::recursive);
  }
}

// The game at one pixel per layout unit on a test's own asset tree, <dir>/assets, with its save
// area in <dir>/data.
inline game_setup picture_setup(const std::filesystem::path& dir) {
  game_setup s;
  s.data_dir = dir / "data";
  s.assets_dir = dir / "assets";
  s.window = full_window;
  s.seed = 7;
  s.settle_frames = 5;
  return s;
}

// Opens the scene and runs until its transition has finished.
inline paint_scene* open_picture(game_harness& run, const std::string& scene) {
  std::string error;
  EXPECT_TRUE(run.open_scene(scene, error)) << error;
  run.frames(40);
  EXPECT_EQ(run.screen(), "coloring");
  return run.first<paint_scene>();
}

}  // namespace px::test
