/*
 * The gallery's back button: pressing it cross-fades to rm_parental and releases the on-demand
 * sprites, but does nothing while a transition is running.
 */
#include "game/gallery/btn_gallery_back.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"

namespace px {

void btn_gallery_back::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_back");
  track_back_key = 1;
}

void btn_gallery_back::on_action() {
  if (transition_in_progress(w())) return;
  room_goto_ext(ctx(*this), rm_parental, 0, 1);
}

}  // namespace px
