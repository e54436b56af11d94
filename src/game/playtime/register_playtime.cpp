#include "game/playtime/register_playtime.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/playtime/play_clock.hpp"
#include "game/playtime/rest_control.hpp"

namespace px {

void register_playtime(game_context& c) {
  c.w().register_screen(rm_rest, "rest", create_rest_screen);
  c.add_run_long(run_long_moment::route, [](world& w) {
    if (!w.first<play_clock>()) w.create<play_clock>(-500, -500, 0);
  });
}

}  // namespace px
