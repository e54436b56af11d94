#include "game/own/register_own.hpp"

#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/own/own_pictures.hpp"
#include "game/own/own_shelf.hpp"

namespace px {

void register_own(game_context& c) {
  c.make_provided<own_pictures>();
  // After start-up's second pass has set the catalogue list.
  c.add_run_long(run_long_moment::objects, [](world& w) {
    make_run_long_entity<own_shelf>(w, 0, 0, 0);
  });
}

}  // namespace px
