/*
 * Opens, closes and finds dialogs through the world's own entities, so no separate list of open
 * dialogs is kept.
 */
#include "game/ui/dialogs.hpp"

#include "game/core/game_context.hpp"
#include "game/ui/dlg.hpp"
#include "game/ui/dlg_btn.hpp"
#include "game/ui/dlg_pic.hpp"
#include "game/ui/dlg_text.hpp"

namespace px {

dlg& open_dialog(game_context& c, const std::string& name, double x, double y) {
  auto& d = c.w().create<dlg>(x, y, dlg::dlg_depth);
  // dlg::on_create clears the name, so it is set after create; show() reads it a frame later.
  d.name = name;
  return d;
}

void close_dialogs(world& w) {
  for (auto* d : w.all<dlg>()) w.destroy(*d);
  for (auto* e : w.all<dlg_btn>()) w.destroy(*e);
  for (auto* e : w.all<dlg_text>()) w.destroy(*e);
  for (auto* e : w.all<dlg_pic>()) w.destroy(*e);
}

void confirm_exit(world& w) {
  // Dialogs with other names ignore cmd_exit.
  for (auto* d : w.all<dlg>()) d->command(dlg::cmd_exit);
}

bool dialog_open(const world& w) {
  return w.first<dlg>() != nullptr;
}

}  // namespace px
