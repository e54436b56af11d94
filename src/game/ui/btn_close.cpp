/*
 * Sets up a close button that keeps the place its owner gave it and also answers the back key.
 */
#include "game/ui/btn_close.hpp"

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"

namespace px {

void btn_close::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_close");
  track_back_key = 1;
  btn_auto_align = 0;
}

void btn_close::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["obj"] = action.target.id;
  out["ev"] = action.command;
}

}  // namespace px
