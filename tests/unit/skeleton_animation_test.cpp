// Animations: curves, timelines, and the play state's frames, events and ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/skeleton/skeleton_instance.hpp"
#include "runtime/skeleton/skeleton_json.hpp"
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

std::shared_ptr<const skeleton_data> parse(const std::string& json) {
  auto r = parse_skeleton_json(json, nullptr, "inline.json");
  EXPECT_TRUE(r.ok()) << r.error().message();
  return std::make_shared<const skeleton_data>(std::move(r.value()));
}

// What happened on each stepped frame, e.g. "60:jump/7 60:end 60:land".
std::string play(skeleton_instance& sk, int frames) {
  std::string log;
  for (int f = 1; f <= frames; ++f) {
    sk.step();
    for (const auto& n : sk.notices()) {
      if (!log.empty()) log += ' ';
      log += std::to_string(f) + ":";
      if (n.what == animation_notice::kind::end) {
        log += "end";
      } else {
        log += n.event_name(sk.pose().data()) + "/" + std::to_string(n.event->int_value);
      }
    }
  }
  return log;
}

}  // namespace

TEST(SkeletonAnimation, CurveValues) {
  struct c {
    curve cv;
    float x, y;
  };
  const c cases[] = {
      {{curve_type::linear}, 0.3f, 0.3f},
      {{curve_type::stepped}, 0.99f, 0.f},
      {{curve_type::bezier, 0.42f, 0, 1, 1}, 0.5f, 0.3153568f},   // ease-in
      {{curve_type::bezier, 0.25f, 0, 0.75f, 1}, 0.25f, 0.1823561f},
      {{curve_type::bezier, 0.25f, 0.1f, 0.25f, 1}, 0.3f, 0.5133152f},
      {{curve_type::bezier, 0, 0.5f, 1, 0.5f}, 0.5f, 0.5f},
      {{curve_type::bezier, 0.42f, 0, 1, 1}, 0.f, 0.f},
      {{curve_type::bezier, 0.42f, 0, 1, 1}, 1.f, 1.f},
  };
  for (const auto& k : cases) EXPECT_NEAR(curve_value(k.cv, k.x), k.y, 1e-5) << k.x;
}

TEST(SkeletonAnimation, TimelinesInterpolateWithTheirCurves) {
  skeleton_instance sk(fox());
  ASSERT_TRUE(sk.set_animation("start"));
  const auto& bones = sk.pose().bones();
  sk.set_frame(15);
  EXPECT_NEAR(bones[1].rotation, 90 + 22.5f, 1e-3);
  sk.set_frame(29);  // linear toward the lift
  EXPECT_NEAR(bones[4].y, 100.f * 29 / 30, 1e-3);
  sk.set_frame(45);  // the stepped key holds
  EXPECT_NEAR(bones[4].y, 100, 1e-4);
  sk.set_frame(60);
  EXPECT_NEAR(bones[4].y, 0, 1e-4);
  EXPECT_NEAR(bones[1].rotation, 180, 1e-4);

  ASSERT_TRUE(sk.set_animation("idle"));
  sk.set_frame(15);  // bezier (0.25, 0, 0.75, 1) at a quarter: 0.18236 of the way from 1 to 3
  EXPECT_NEAR(bones[2].scale_x, 2 * (1 + 2 * 0.1823561f), 1e-4);
  EXPECT_EQ(*sk.pose().slot_colour("slot3"), (colour8{191, 191, 191, 255}));

  // Rotation goes the short way round, and scale multiplies the setup scale.
  const auto wrap = parse(R"({"bones": [{"name": "root", "rotation": 10, "scaleX": 2}],
    "animations": {"spin": {"bones": {"root": {
      "rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}],
      "scale": [{"time": 0, "x": 1.5, "y": 1}]}}}}})");
  skeleton_instance w(wrap);
  ASSERT_TRUE(w.set_animation("spin"));
  w.set_frame(30);
  EXPECT_NEAR(w.pose().bones()[0].rotation, 10 + 180, 1e-3);
  EXPECT_NEAR(w.pose().bones()[0].scale_x, 3, 1e-5);
}

TEST(SkeletonAnimation, EventsAndEndAtEveryLoop) {
  skeleton_instance sk(fox());
  ASSERT_TRUE(sk.set_animation("idle", true));
  // "land" at 0 s, "jump" (int 7) at 1 s = the end; the end of a loop is frame 0 of the next.
  EXPECT_EQ(play(sk, 125), "1:land/0 60:jump/7 60:end 60:land/0 120:jump/7 120:end 120:land/0");
  EXPECT_NEAR(sk.frame(), 5, 1e-9);

  // Not looping: the end comes once and the last frame holds.
  ASSERT_TRUE(sk.set_animation("start", false));
  EXPECT_EQ(sk.frame(), 0);
  EXPECT_EQ(play(sk, 100), "30:jump/1 60:end");
  EXPECT_EQ(sk.frame(), 60);
  EXPECT_EQ(sk.state().frame_count(), 60);

  // Setting the frame fires nothing; the events after it still come.
  ASSERT_TRUE(sk.set_animation("start", true));
  sk.set_frame(29.5);
  EXPECT_EQ(play(sk, 31), "1:jump/1 31:end");
  EXPECT_FALSE(sk.set_animation("missing"));
  EXPECT_EQ(sk.state().animation_name(), "start");
}

TEST(SkeletonAnimation, StandingStillAndSingleFrameAdvance) {
  skeleton_instance sk(fox());
  ASSERT_TRUE(sk.set_animation("start"));
  sk.set_speed(0);
  EXPECT_EQ(play(sk, 90), "");
  EXPECT_EQ(sk.frame(), 0);
  sk.set_frame(29);
  sk.advance(1);  // one frame on, whatever the speed
  EXPECT_EQ(sk.frame(), 30);
  ASSERT_EQ(sk.notices().size(), 1u);
  EXPECT_EQ(sk.notices()[0].event->string_value, "up");
  EXPECT_NEAR(sk.pose().bones()[4].y, 100, 1e-4);
  sk.set_speed(1);
  EXPECT_EQ(play(sk, 30), "30:end");

  // An animation of one pose ends once and then rests.
  const auto still = parse(R"({"bones": [{"name": "root"}], "events": {"e": {}},
    "animations": {"menu_idle": {"events": [{"name": "e"}]}}})");
  skeleton_instance s(still);
  ASSERT_TRUE(s.set_animation("menu_idle"));
  EXPECT_EQ(play(s, 3), "1:e/0 1:end");
}
