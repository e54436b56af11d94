/*
 * Registers the resting screen and hands the context a function for its route moment, which makes
 * the play clock in the world it is given.
 */
#include "game/playtime/register_playtime.hpp"

#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/playtime/play_clock.hpp"
#include "game/playtime/rest_control.hpp"

namespace px {

void register_playtime(game_context& c) {
  c.w().register_screen(rm_rest, "rest", create_rest_screen);
  c.add_run_long(run_long_moment::route, [](world& w) {
    make_run_long_entity<play_clock>(w, -500, -500, 0);
  });
}

}  // namespace px
