#pragma once
// The age gate panel on the screen age_input: a grown-up picks a birth year from the list and
// confirms it; the age goes to the ad SDK and to analytics, and the game goes on to the menu.
#include "game/core/mtObj.hpp"

namespace px {

class age_input_window final : public mtObj {
 public:
  static constexpr double half_w = 150, half_h = 100;
  // The confirm button's: the list until a year is chosen, then the choice.
  static constexpr int cmd_confirm_pressed = 1;

  const char* type_name() const override { return "age_input_window"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_command(int n) override;
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  // Opens the year list above the panel unless one is open.
  void open_list();
  // The list's OK: the chosen age in whole years.
  void choose(int chosen_age);
  // Sends the chosen age on and leaves the gate.
  void confirm();

  int start = 1;  // 1 until a year has been chosen
  int age = 0;
  int press = 0;
  double blink_c = 0;
  int year = 0;  // the current year, fixed when the panel opens

 private:
  handle list_{}, confirm_{}, link_{};
  int white_ = no_sprite, select_ = no_sprite, prompt_ = no_sprite;
};

// The current year (UTC).
int current_year();

}  // namespace px
