/*
 * drawn() builds up still_ until draw() may skip frames; a stir clears it.
 */
#include "game/app/frame_rest.hpp"

#include <algorithm>

namespace px {

bool frame_rest::draw(bool quiet, std::uint64_t look) {
  const bool moved = look != look_;
  look_ = look;
  if (!quiet || moved) {
    still_ = 0;
    undrawn_ = 0;
    return true;
  }
  if (!resting()) return true;
  // With 60, 59 calls skip and the 60th draws.
  if (++undrawn_ < check_every) return false;
  undrawn_ = 0;
  return true;
}

void frame_rest::drawn(bool same_as_shown) {
  still_ = same_as_shown ? std::min(still_ + 1, still_needed) : 0;
}

}  // namespace px
