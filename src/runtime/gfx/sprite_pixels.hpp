#pragma once
// The per-pixel work of making a sprite from a picture: its alpha mask, the box of what
// shows, and the colour bleed into transparent pixels. Kept apart so that tests can hold the
// fast passes against plain ones.
#include <cstdint>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/types.hpp"

namespace px::gfx {

struct sprite_pixels {
  std::vector<std::uint8_t> alpha;  // one byte per pixel of the picture
  rect bbox;                        // in frame pixels, the union over all frames; empty if none
};

// The picture holds frames of frame_w x frame_h in a grid.
sprite_pixels alpha_and_bbox(const rgba_image& image, int frame_w, int frame_h);

// Fully transparent pixels next to visible ones (within the same frame) take the mean colour
// of their visible neighbours, so filtering a scaled sprite does not pull in black at its
// edges. Alpha is untouched. `alpha` is the picture's mask from alpha_and_bbox.
void bleed_edges(rgba_image& image, int frame_w, int frame_h,
                 const std::vector<std::uint8_t>& alpha);

}  // namespace px::gfx
