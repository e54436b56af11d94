#include "game/ui/parental_gate.hpp"

#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void captcha(game_context& c, handle owner, int command) {
  if (auto* gate = c.find<parental_gate>()) {
    gate->open({owner, command});
    return;
  }
  // Never skip the gate: with none in this build the parents' area simply stays shut.
  log_line("captcha: no parental gate in this build");
}

}  // namespace px
