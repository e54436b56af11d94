#pragma once
// Transition drawing with the game's renderer.
#include <memory>

#include "game/core/transition_drawing.hpp"

namespace px {
namespace gfx {
class renderer;
}

std::unique_ptr<transition_drawing> make_transition_drawing(gfx::renderer& r);

}  // namespace px
