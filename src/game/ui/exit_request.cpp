/*
 * Turns the close key into an exit dialog. on_begin_step notes the key in pending and acts on it
 * in the first step outside start-up and screen changes, so several presses while waiting count as
 * one.
 */
#include "game/ui/exit_request.hpp"

#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/ui/btn.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/dlg.hpp"
#include "game/ui/parental_gate.hpp"
#include "runtime/entity/log.hpp"

namespace px {
void exit_request::on_create() {
  persistent = true;
  x = y = -500;
}

void exit_request::on_begin_step() {
  auto& c = ctx(*this);
  if (c.input().key_pressed(key::close)) {
    c.input().consume_key(key::close);
    pending = 1;
    log_line("window: close asked");
  }
  if (!pending) return;
  const int screen = w().current_screen();
  if (screen == rm_start || screen == rm_swap || transition_in_progress(w())) return;
  // Cleared before the gate check: a request made while a gate shows is dropped, not kept for
  // later.
  pending = 0;
  // A parental gate is a grown-up's business: a close request does not reach past it.
  if (c.find<parental_gate>().showing()) return;
  for (dlg* d : w().all<dlg>()) {
    if (d->name == "exit") {
      d->on_back_key();
      return;
    }
  }
  // Closing must come first, as it would take the new dialog too.
  close_dialogs(w());
  open_dialog(c, "exit", c.gs.view_x + c.gs.game_width / 2, c.gs.view_y + c.gs.game_height / 2);
}

void create_exit_request(world& w) {
  make_run_long_entity<exit_request>(w, -500, -500, 0);
}

}  // namespace px
