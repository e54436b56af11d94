/*
 * Puts the parental gate between a tap and the parents' area: on_action opens the gate with this
 * button and cmd_gate_passed, and that command comes back to on_command, which changes the screen.
 */
#include "game/ui/btnParental.hpp"

#include <cmath>
#include <string>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/ui/parental_gate.hpp"

namespace px {

void btnParental::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_parents");
}

void btnParental::on_action() {
  auto& c = ctx(*this);
  captcha(c, self(), cmd_gate_passed);
  send_event_1st(c, "other", {"pc_captcha", "enter", c.gs.run_time});
}

void btnParental::on_command(int n) {
  if (n == cmd_gate_passed) {
    room_goto_ext(ctx(*this), rm_parental, 0, 1);
    return;
  }
  // cmd_action must still reach the base, or on_action would not run.
  btn::on_command(n);
}

}  // namespace px
