#include "game/menu/register_menu.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/view_fit.hpp"
#include "game/ui/btnParental.hpp"
#include "game/ui/dialogs.hpp"

namespace px {
namespace {
// The menu's back key opens the exit dialog; it answers only after the menu's first 30 frames.
// Until the menu controller takes this over.
class menu_exit_key final : public entity {
 public:
  const char* type_name() const override { return "menu_exit_key"; }
  void on_create() override { arm(0, 30); }
  void on_timer(int n) override {
    if (n == 0) track_back_key = 1;
  }
  void on_draw() override {}
  bool on_back_key() override {
    for (auto* b : w().all<btn>())
      if (b->btn_frozen == 1) return true;
    if (dialog_open(w())) return true;
    auto& c = ctx(*this);
    open_dialog(c, "exit", c.gs.view_x + c.gs.game_width / 2, c.gs.view_y + c.gs.game_height / 2);
    return true;
  }
};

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
  w.create<menu_exit_key>(-500, -500, 0);
}
}  // namespace

void register_menu(game_context& c) { c.w().register_screen(rm_menu, "menu", create_menu); }

}  // namespace px
