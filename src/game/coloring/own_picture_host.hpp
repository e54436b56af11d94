#pragma once
// A family's own picture on the colouring screen: the same palette, taps, progress, saves and
// thumbnail as a catalogue scene, read from the save area; no pixter hides in it, and it comes
// alive with the generic celebration (its skeleton's bounce and sparkles, the cheer and the
// narrator's line) instead of a scene's own animation and sounds.
#include <memory>

#include "game/coloring/paint_host.hpp"

namespace px {

std::unique_ptr<paint_host> make_own_picture_host();

// The host of the scene the colouring screen opens: an own picture's or the catalogue's.
std::unique_ptr<paint_host> make_coloring_host(const game_context& c);
// The set-up of that host (for the screen's prefetch).
paint_setup coloring_setup(const game_context& c);

}  // namespace px
