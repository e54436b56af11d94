#pragma once
// A modal dialog: a frame in the middle of the screen over a dimming locker, usually a close
// button, and the contents its name chooses ("no_inet", "exit", "start_lang"). Hidden for its
// first frame; closing one dialog closes them all.
#include <string>

#include "game/core/mtObj.hpp"

namespace px {

class dlg final : public mtObj {
 public:
  // cmd_exit_passed: the parental gate in front of "yes" was passed (allow_quit = false).
  static constexpr int cmd_close = 0, cmd_show = 1, cmd_exit = 2, cmd_exit_passed = 3;
  // Its buttons' actions: close every dialog, the exit's "yes", the start-language choices.
  static constexpr int cmd_close_all = 4, cmd_confirm_exit = 5, cmd_retry = 6, cmd_def_lang = 7,
                       cmd_another_lang = 8;
  static constexpr int tm_show = 1, tm_toast = 2;
  static constexpr int dlg_depth = -100, locker_depth = -99, button_depth = -101, text_depth = -102,
                       picture_depth = -103;

  const char* type_name() const override { return "dlg"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_command(int n) override;
  bool on_back_key() override;
  void on_destroy() override;
  // The frame takes its taps so that only the dimmed area around it closes the dialog.
  void on_mt_press() override {}
  void describe(nlohmann::json& out) const override;

  // The toast permission: true when an owner may show its toast now, which closes the
  // permission for 3 seconds.
  bool take_toast();

  std::string name;
  handle scr{};  // its screen locker
  handle ist{};  // its close button
  int toast = 0;

 private:
  void show();
  void set_parts_alpha(double alpha);
};

}  // namespace px
