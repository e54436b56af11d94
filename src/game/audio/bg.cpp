#include "game/audio/bg.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

background_choice background_for(int screen) {
  if (screen == rm_scenarios_preview || screen == rm_scenarios) {
    return {"background/scenarios_bg.png", "spr_bg_scenarios"};
  }
  return {"background/menu_bg.png", "spr_bg_menu"};
}

void bg::on_create() {
  persistent = true;
  x = xstart = 512;
  y = ystart = 287.5;
  spr = -1;
  msc = -1;
}

void bg::on_screen_start() {
  screen_music_start();
  // Loaded on demand: released at each screen change and found again here.
  const auto choice = background_for(w().current_screen());
  spr_name = choice.name;
  spr = loadSprite(ctx(*this), choice.file, choice.name);
}

void bg::on_screen_end() {
  screen_music_end();
}

void bg::on_draw() {
  auto* r = &ctx(*this).gfx();
  if (!r->sprite_exists(spr)) return;
  r->draw_sprite(spr, 0, x, y);
}

void bg::describe(nlohmann::json& out) const {
  out["msc"] = msc;
  out["spr"] = spr;
  out["spr_name"] = spr_name;
}

}  // namespace px
