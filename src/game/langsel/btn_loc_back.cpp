/*
 * Leaves the language screen for the parents' room, but only with English or a ready pack as
 * current_mod; the texts are rebuilt before the room changes.
 */
#include "game/langsel/btn_loc_back.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/langsel/lang_control.hpp"

namespace px {

void btn_loc_back::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_back");
  track_back_key = 1;
}

void btn_loc_back::on_action() {
  // A press during a room change must not start another one.
  if (transition_in_progress(w())) return;
  auto& c = ctx(*this);
  if (c.gs.current_mod == "XX") return;
  if (c.gs.current_mod != "en" && c.svc().packs->remote_assets_check(c.gs.current_mod) != lang_control::ready)
    return;
  rebuild_texts(w());
  c.svc().packs->remote_assets_cancel();
  room_goto_ext(c, rm_parental, 0, 1);
}

}  // namespace px
