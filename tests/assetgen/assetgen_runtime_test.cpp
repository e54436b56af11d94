// Every generated skeleton through the game's own skeleton runtime: it loads, and the hidden
// pixter's tap zone is where the game will look for it.
#include <gtest/gtest.h>

#include "catalogue.hpp"
#include "outputs.hpp"
#include "runtime/skeleton/animation.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"

namespace fs = std::filesystem;

namespace {
// Built skeletons go through the same loader and pose code that the game uses, not through the
// tests' own reader. The zone helper poses a skeleton at one moment and returns its tap zone, and
// the tests compare skins, animations and times with it. Skeleton files that are not in the tree
// are passed over.
const fs::path assets = PIXTERS_ASSETS_DIR;

// A null skin keeps the starting skin, and a null or unknown animation leaves the set-up pose. The
// skin and the animation are applied before the world transforms are updated, because the
// collision box is read from the result. An empty optional means there is no zone.
std::optional<px::skel::box> zone(const px::skel::loaded_skeleton& s, const char* skin, const char* anim, float t) {
  px::skel::skeleton_pose pose(s.data);
  if (skin) pose.set_skin(skin);
  int a = anim ? s.data->find_animation(anim) : -1;
  if (a >= 0) px::skel::apply_animation(s.data->animations[static_cast<std::size_t>(a)], t, pose);
  pose.update_world_transforms();
  return pose.collision_box(px::skel::placement{});
}
}  // namespace

TEST(AssetgenRuntime, EverySkeletonLoads) {
  int loaded = 0;
  for (const auto& e : assetgen::output_table()) {
    if (e.kind != assetgen::output_kind::scene && e.kind != assetgen::output_kind::story_page &&
        e.kind != assetgen::output_kind::story_preview)
      continue;
    if (!fs::exists(assets / e.path)) continue;
    auto r = px::skel::load_skeleton(assets / e.path);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
    loaded += r.ok() ? 1 : 0;
  }
  // Without this, a tree with no skeletons at all would pass.
  EXPECT_GT(loaded, 0);
}

TEST(AssetgenRuntime, HiddenPixterIsFoundOnlyInItsSkin) {
  for (const auto& name : assetgen::catalogue()) {
    fs::path f = assets / "scenes" / (name + ".json");
    if (assetgen::is_story(name) || !fs::exists(f)) continue;
    SCOPED_TRACE(name);
    auto r = px::skel::load_skeleton(f);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(zone(r.value(), nullptr, "start", 0)) << "tap zone without the pixter skin";
    // The still picture before playback (set-up pose, frame 0 of "start") has no pixter yet.
    EXPECT_FALSE(zone(r.value(), "cvetik", nullptr, 0)) << "tap zone in the set-up pose";
    EXPECT_FALSE(zone(r.value(), "cvetik", "start", 0)) << "tap zone before playback";
    for (const char* anim : {"start", "idle"}) {
      auto z = zone(r.value(), "cvetik", anim, 1.0f);
      ASSERT_TRUE(z) << anim;
      // The test for presence comes first, as the optional is dereferenced here.
      EXPECT_GT(z->x1 - z->x0, 10);  // a finger-sized zone inside the picture
      EXPECT_LT(std::abs(z->x0), 490);
      EXPECT_LT(std::abs(z->y0), 280);
    }
  }
}

TEST(AssetgenRuntime, PixtersWorldShowsItsTapZoneOnlyWhileSearching) {
  fs::path f = assets / "scenes/pixters.json";
  if (!fs::exists(f)) GTEST_SKIP();
  auto r = px::skel::load_skeleton(f);
  ASSERT_TRUE(r.ok()) << r.error().message();
  for (const char* a : {"action_1", "action_2", "idle"}) EXPECT_FALSE(zone(r.value(), nullptr, a, 0.5f)) << a;
  for (const char* a : {"search", "search_idle"}) EXPECT_TRUE(zone(r.value(), nullptr, a, 0.5f)) << a;
}
