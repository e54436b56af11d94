/*
 * Leads back by fixed rules from the picture and story screens and to the remembered room_pre
 * elsewhere; taps and the back key both end in on_action.
 */
#include "game/ui/btnBack.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"

namespace px {

int back_target(int screen, int room_pre) {
  if (screen == rm_scenarios_preview || screen == rm_coloring) return rm_menu;
  if (screen == rm_scenarios) return rm_scenarios_preview;
  return room_pre;
}

void btnBack::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_back");
  track_back_key = 1;
}

void btnBack::on_action() {
  // A tap's action comes frames after the press, so a screen change may have started meanwhile.
  if (transition_in_progress(w())) return;
  auto& c = ctx(*this);
  const int screen = w().current_screen();
  const int target = back_target(screen, c.gs.room_pre);
  if (screen == rm_scenarios) c.gs.scenarios_play = 0;
  if (target == no_screen) return;
  room_goto_ext(c, target, 0, 1);
}

}  // namespace px
