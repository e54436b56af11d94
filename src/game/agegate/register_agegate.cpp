/*
 * Hooks the age gate into the game: the screen's create function sets up the view and then makes
 * the panel, while the controller is created by a run-long hook at the start.
 */
#include "game/agegate/register_agegate.hpp"

#include "game/agegate/ad_mediation.hpp"
#include "game/agegate/age_input_controller.hpp"
#include "game/agegate/age_input_window.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/view_fit.hpp"

namespace px {
namespace {
void create_age_input(world& w) {
  setup_view(ctx(w));
  w.create<age_input_window>(512, 287, 0);
}
}  // namespace

void register_agegate(game_context& c) {
  c.w().register_screen(rm_age_input, "age_input", create_age_input);
  c.add_run_long(run_long_moment::start, [](world& w) {
    // confirm() in age_input_window later asks this controller for NameRoomMenu.
    make_run_long_entity<age_input_controller>(w, -500, -500, 0);
  });
}

void create_ad_mediation(world& w) {
  make_run_long_entity<ad_mediation>(w, -500, -500, 0);
}

}  // namespace px
