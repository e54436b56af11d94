// When a resting window draws a frame: after a still stretch only every few frames, and at
// once again when anything stirs.
#include <gtest/gtest.h>

#include <string>

#include "game/app/frame_rest.hpp"

namespace px {
namespace {

constexpr int still = frame_rest::still_needed;
constexpr int every = frame_rest::check_every;

// Runs n quiet frames with an unchanged look, each drawn one coming out as shown before;
// the frames drawn.
int quiet_frames(frame_rest& r, int n) {
  int drawn = 0;
  for (int i = 0; i < n; ++i) {
    if (r.draw(true, 1)) {
      ++drawn;
      r.drawn(true);
    }
  }
  return drawn;
}

TEST(frame_rest, still_frames_rest_and_are_checked_every_few_frames) {
  frame_rest r;
  r.draw(true, 1);  // the first look is new
  r.drawn(false);
  EXPECT_EQ(quiet_frames(r, still), still);
  EXPECT_TRUE(r.resting());
  EXPECT_EQ(quiet_frames(r, every * 10), 10);
}

TEST(frame_rest, anything_that_stirs_draws_at_once_and_ends_the_rest) {
  struct change {
    const char* what;
    bool quiet;
    std::uint64_t look;
    bool came_out_same;
  };
  const change changes[] = {
      {"input or a world event", false, 1, true},
      {"an entity moved", true, 2, true},
      {"a check frame came out different", true, 1, false},
  };
  for (const change& c : changes) {
    frame_rest r;
    r.draw(true, 1);
    r.drawn(true);
    quiet_frames(r, still + every * 3);
    ASSERT_TRUE(r.resting());
    bool drawn = false;
    if (c.came_out_same) {
      drawn = r.draw(c.quiet, c.look);
    } else {
      // Undrawn frames up to the check, which shows a change.
      for (int i = 0; i < every && !drawn; ++i) drawn = r.draw(true, 1);
    }
    EXPECT_TRUE(drawn) << c.what;
    r.drawn(c.came_out_same);
    if (c.came_out_same) continue;
    EXPECT_FALSE(r.resting()) << c.what;
    EXPECT_EQ(quiet_frames(r, still), still) << c.what;
  }
  // A stir ends the rest even when the frame comes out the same.
  frame_rest r;
  r.draw(true, 1);
  r.drawn(true);
  quiet_frames(r, still);
  ASSERT_TRUE(r.resting());
  EXPECT_TRUE(r.draw(false, 1));
  r.drawn(true);
  EXPECT_TRUE(r.draw(true, 1)) << "the frames after a stir are drawn until they are still";
}

}  // namespace
}  // namespace px
