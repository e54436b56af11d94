/*
 * Ties the pixters' screen to its room id and creation function, and adds one hidden_pixter, made
 * through the context, to the paint extensions the context keeps.
 */
#include "game/pixters/register_pixters.hpp"

#include "game/coloring/paint_extension.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/pixters/hidden_pixter.hpp"
#include "game/pixters/pixters_control.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void register_pixters(game_context& c) {
  c.w().register_screen(rm_pixters, "pixters", create_pixters);
  c.keep<paint_extensions>().add(c.make_provided<hidden_pixter>());
}

}  // namespace px
