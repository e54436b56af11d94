/*
 * Passes owner and command as one callback to the game's gate.
 */
#include "game/ui/parental_gate.hpp"

#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void captcha(game_context& c, handle owner, int command) {
  c.find<parental_gate>().open({owner, command});
}

}  // namespace px
