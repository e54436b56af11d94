/*
 * The button opens the parental gate and gives it its own handle and a command number for the
 * answer; when that command arrives, it refills the play clock and changes to the menu.
 */
#include "game/playtime/btnRestParents.hpp"

#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/playtime/play_clock.hpp"
#include "game/ui/parental_gate.hpp"
#include "runtime/entity/world.hpp"

namespace px {

void btnRestParents::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_parents");
}

void btnRestParents::on_action() {
  auto& c = ctx(*this);
  captcha(c, self(), cmd_gate_passed);
  send_event_1st(c, "other", {"pc_captcha", "enter", c.gs.run_time});
}

void btnRestParents::on_command(int n) {
  if (n == cmd_gate_passed) {
    auto& c = ctx(*this);
    // Without the grant the clock would stay in its resting phase and lead from the menu straight
    // back to the resting screen.
    if (auto* clock = run_long_entity<play_clock>(w())) clock->grant();
    room_goto_ext(c, rm_menu, 0, 1);
    return;
  }
  btn::on_command(n);
}

}  // namespace px
