/*
 * Paints one opaque white rectangle, far larger than the layout, at every draw.
 */
#include "game/pixters/pixters_background.hpp"

#include "game/core/game_context.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void pixters_background::on_draw() {
  ctx(*this).gfx().draw_rectangle(-2000, -2000, 4000, 4000, 0xFFFFFF, 1);
}

}  // namespace px
