/*
 * Leads from the menu to the pixters room when the button acts, with the button's picture set on
 * creation.
 */
#include "game/menu/btnCollection.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"

namespace px {

void btnCollection::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_collection");
}

void btnCollection::on_action() {
  room_goto_ext(ctx(*this), rm_pixters, 1, 1);
}

}  // namespace px
