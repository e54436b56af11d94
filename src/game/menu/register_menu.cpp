#include "game/menu/register_menu.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/view_fit.hpp"
#include "game/menu/menu_control.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/own/own_pictures.hpp"
#include "game/ui/btnParental.hpp"

namespace px {
namespace {
void create_menu(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  // The age gate was asked for: show it before the menu builds (a plain change, no transition).
  if (c.gs.show_age_window == 1) {
    c.gs.show_age_window = 2;
    w.goto_screen(rm_age_input);
    return;
  }
  w.create<btnParental>(62, 50, -5);
  w.create<menu_control>(-500, -500, 0);
}
}  // namespace

void register_menu(game_context& c) {
  c.w().register_screen(rm_menu, "menu", create_menu);
  c.require<own_pictures>("the own pictures (the menu lists them)");
  // Decoded on worker threads from the swap frame on, a few ahead of the thumbnails.
  set_screen_pictures(c, rm_menu, [](game_context& gc) { return menu_pictures(gc); });
}

}  // namespace px
