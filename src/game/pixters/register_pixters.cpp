#include "game/pixters/register_pixters.hpp"

#include "game/coloring/paint_extension.hpp"
#include "game/core/game_context.hpp"
#include "game/pixters/hidden_pixter.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void register_pixters(game_context& c) {
  auto* list = c.find<paint_extensions>();
  if (!list) {
    log_line("pixters: colouring is not registered; no hidden pixters");
    return;
  }
  list->add(c.make_provided<hidden_pixter>());
}

}  // namespace px
