#pragma once
// Resting in a window: once drawn frames keep coming out exactly as the one on screen and
// nothing that could change the picture happens, frames still run (timers, steps, sound) but
// are neither drawn nor shown. Once a second one is drawn anyway, since an entity may draw
// from fields of its own that the world does not see; if it comes out different, drawing goes
// on every frame. The stirs and the look hash catch the game's own changes (its rest tests
// pass with no check at all), so the check, a whole frame drawn, is a backstop and comes rarely.
#include <cstdint>

namespace px {

class frame_rest {
 public:
  // Drawn frames in a row that must come out the same before the rest starts.
  static constexpr int still_needed = 10;
  // While resting, one frame in this many (a second at 60 Hz) is drawn to check that the
  // picture still stands.
  static constexpr int check_every = 60;

  // Before the frame's drawing: quiet when no input, no world event, no overlay and no
  // window change came with it; look is the world's look hash. True: draw this frame.
  bool draw(bool quiet, std::uint64_t look);
  // After a drawn frame: whether it came out exactly as the one on screen before it.
  void drawn(bool same_as_shown);
  bool resting() const { return still_ >= still_needed; }

 private:
  int still_ = 0;
  int undrawn_ = 0;
  std::uint64_t look_ = 0;
};

}  // namespace px
