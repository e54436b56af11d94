// The pose: world transforms, skins, run-time slot changes, what is drawn and the tap box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "runtime/skeleton/skeleton_draw.hpp"
#include "runtime/skeleton/skeleton_instance.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"

using namespace px::skel;

namespace {

std::shared_ptr<const skeleton_data> fox() {
  static const auto data = [] {
    auto r = load_skeleton(std::filesystem::path(PIXTERS_FIXTURES_DIR) / "skeleton" / "fox.json");
    EXPECT_TRUE(r.ok()) << r.error().message();
    return r.value().data;
  }();
  return data;
}

struct recorded {
  int page;
  std::vector<draw_vertex> vertices;
  std::vector<std::uint16_t> indices;
};

struct recording_sink : triangle_sink {
  std::vector<recorded> calls;
  void triangles(int page, std::span<const draw_vertex> v, std::span<const std::uint16_t> i) override {
    calls.push_back({page, {v.begin(), v.end()}, {i.begin(), i.end()}});
  }
};

std::vector<recorded> draw(const skeleton_pose& pose, placement at = {}) {
  recording_sink sink;
  draw_scratch scratch;
  draw_pose(pose, at, sink, scratch);
  return sink.calls;
}

void expect_bone(const bone_pose& b, float wx, float wy, float a, float bb, float c, float d) {
  EXPECT_NEAR(b.wx, wx, 1e-4);
  EXPECT_NEAR(b.wy, wy, 1e-4);
  EXPECT_NEAR(b.a, a, 1e-4);
  EXPECT_NEAR(b.b, bb, 1e-4);
  EXPECT_NEAR(b.c, c, 1e-4);
  EXPECT_NEAR(b.d, d, 1e-4);
}

}  // namespace

TEST(SkeletonPose, WorldTransformsFollowTheBoneChain) {
  skeleton_instance sk(fox());
  const auto& bones = sk.pose().bones();
  // body: turned 90 degrees at (100, 50).
  expect_bone(bones[1], 100, 50, 0, -1, 1, 0);
  // head: 20 along the turned body, its own x axis stretched 2x.
  expect_bone(bones[2], 100, 70, 0, -1, 2, 0);
  // ear: 1 along the stretched head, y axis sheared by 45 degrees.
  const float h = std::sqrt(0.5f);
  expect_bone(bones[3], 100, 72, 0, -h, 2, -2 * h);
  expect_bone(bones[4], -50, 0, 1, 0, 0, 1);

  // Half-way through "start" the body has turned a further 45 degrees.
  ASSERT_TRUE(sk.set_animation("start"));
  sk.set_frame(30);
  expect_bone(bones[1], 100, 50, -h, -h, h, -h);
  expect_bone(bones[2], 100 - 20 * h, 50 + 20 * h, -2 * h, -h, 2 * h, -h);

  // Region corners go through the bone and the placement (y flips, scale applies).
  sk.set_frame(0);
  const auto calls = draw(sk.pose(), {10, 20, 0.5f, 0.5f});
  ASSERT_FALSE(calls.empty());
  const auto& quad = calls[0].vertices;  // slot3, drawn first
  ASSERT_EQ(quad.size(), 4u);
  const float expect[8] = {10 + 0.5f * 102, 20 - 0.5f * 42, 10 + 0.5f * 92, 20 - 0.5f * 42,
                           10 + 0.5f * 92, 20 - 0.5f * 62, 10 + 0.5f * 102, 20 - 0.5f * 62};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad[i].x, expect[2 * i], 1e-3) << i;
    EXPECT_NEAR(quad[i].y, expect[2 * i + 1], 1e-3) << i;
  }
}

TEST(SkeletonPose, SkinsAndRemovedAttachmentsChangeWhatIsDrawn) {
  skeleton_instance sk(fox());
  auto& pose = sk.pose();
  const auto count_quads = [&] { return draw(pose).size(); };
  // Default skin: slot3, slot_3_b, lines; the pixter's part exists only in "cvetik".
  EXPECT_EQ(count_quads(), 3u);
  EXPECT_FALSE(pose.set_skin("nope"));
  ASSERT_TRUE(pose.set_skin("cvetik"));
  EXPECT_EQ(count_quads(), 4u);  // cvetik_col shows; the bounding box is never drawn
  ASSERT_TRUE(pose.set_skin("default"));
  EXPECT_EQ(count_quads(), 3u);

  ASSERT_TRUE(pose.remove_attachment("slot_3_b"));
  EXPECT_FALSE(pose.remove_attachment("no_such_slot"));
  EXPECT_EQ(count_quads(), 2u);
  // "idle" keys slot_3_b's attachment back at 0.75 s, but the game's removal holds.
  ASSERT_TRUE(sk.set_animation("idle"));
  sk.set_frame(50);
  EXPECT_EQ(pose.slots()[1].attachment, -1);
  EXPECT_EQ(count_quads(), 2u);
  // Putting it back by name lets the animation drive it again.
  ASSERT_TRUE(pose.set_attachment("slot_3_b", "slot_3_b"));
  EXPECT_FALSE(pose.set_attachment("slot_3_b", "cvetik_col"));  // not offered for this slot
  sk.set_frame(36);  // inside the key that hides it
  EXPECT_EQ(count_quads(), 2u);
  sk.set_frame(50);
  EXPECT_EQ(count_quads(), 3u);
}

TEST(SkeletonPose, SlotTintsReachTheVerticesExactly) {
  skeleton_instance sk(fox());
  auto& pose = sk.pose();
  for (int n : {0, 7, 128, 199, 255}) {
    const std::uint32_t id = 65280u + std::uint32_t(n);  // red N, green 255, blue 0
    ASSERT_TRUE(pose.set_slot_colour("slot3", from_colour_integer(id)));
    ASSERT_TRUE(pose.set_slot_colour("slot_3_b", from_colour_integer(id)));
    const auto calls = draw(pose);
    for (int q : {0, 1}) {
      for (const auto& v : calls[std::size_t(q)].vertices) {
        EXPECT_EQ(v.colour, id) << n;
        EXPECT_EQ(v.alpha, 1.f);
      }
    }
    EXPECT_EQ(colour_integer(*pose.slot_colour("slot3")), id);
  }
  // An animated colour does not override a tint the game has set.
  ASSERT_TRUE(sk.set_animation("idle"));
  sk.set_frame(30);
  EXPECT_EQ(colour_integer(*pose.slot_colour("slot3")), 65535u);
  // At 0.5 s "idle" moves "lines" to the back; at 0.75 s the setup order returns.
  auto calls = draw(pose);
  EXPECT_EQ(calls.front().indices.size(), 3u);
  sk.set_frame(45);
  calls = draw(pose);
  EXPECT_EQ(calls.back().indices.size(), 3u);
  // The attachment's own colour multiplies: 1A1A1A x FF000080.
  const auto lines = calls.back();
  EXPECT_EQ(lines.vertices[0].colour, 0x1au);
  EXPECT_NEAR(lines.vertices[0].alpha, 128.f / 255.f, 1e-6);
  EXPECT_EQ(lines.indices, (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_FALSE(pose.set_slot_colour("ghost", {}));
}

TEST(SkeletonPose, SlotNamesComeSorted) {
  skeleton_pose pose(fox());
  EXPECT_EQ(pose.slot_names_sorted(),
            (std::vector<std::string>{"bbox", "cvetik_col", "lines", "slot3", "slot_3_b"}));
}

TEST(SkeletonPose, CollisionBoxFollowsThePoseAndPlacement) {
  skeleton_instance sk(fox());
  const placement at{380, 354, 0.745f, 0.745f};
  EXPECT_FALSE(sk.collision_box(at).has_value());  // the box lives in skin "cvetik"
  ASSERT_TRUE(sk.pose().set_skin("cvetik"));
  auto b = sk.collision_box(at);
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->x0, 380 - 0.745f * 60, 1e-3);
  EXPECT_NEAR(b->x1, 380 - 0.745f * 40, 1e-3);
  EXPECT_NEAR(b->y0, 354 - 0.745f * 10, 1e-3);
  EXPECT_NEAR(b->y1, 354 + 0.745f * 10, 1e-3);

  // "start" lifts the tail bone by 100 from 0.5 s (stepped).
  ASSERT_TRUE(sk.set_animation("start"));
  sk.set_frame(30);
  b = sk.collision_box(at);
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->y0, 354 - 0.745f * 110, 1e-3);
  EXPECT_NEAR(b->y1, 354 - 0.745f * 90, 1e-3);
  EXPECT_TRUE(b->contains(345, 280));
  EXPECT_FALSE(b->contains(345, 350));

  ASSERT_TRUE(sk.pose().remove_attachment("bbox"));
  EXPECT_FALSE(sk.collision_box(at).has_value());
}
