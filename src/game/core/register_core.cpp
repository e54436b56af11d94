#include "game/core/register_core.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"

namespace px {

void register_core(game_context& c) {
  register_screens(c.w());
}

}  // namespace px
