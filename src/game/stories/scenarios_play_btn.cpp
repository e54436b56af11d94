/*
 * Starts a story's playback through the shared state the page screen reads as it opens: playback
 * on and the page back to the first, both set before the room change.
 */
#include "game/stories/scenarios_play_btn.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"

namespace px {

void scenarios_play_btn::on_create() {
  btn::on_create();
  sprite_index = loadSprite(ctx(*this), "menu/btn_play.png", "spr_scenarios_play_btn");
}

void scenarios_play_btn::on_action() {
  auto& c = ctx(*this);
  c.gs.scenarios_play = 1;
  c.gs.scenarios_n = 0;
  room_goto_ext(c, rm_scenarios, 0, 1);
}

}  // namespace px
