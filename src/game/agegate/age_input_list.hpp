#pragma once
// The year picker over the age gate panel: rows of birth years that scroll under a finger,
// with Cancel and OK. On the first opening one extra row "----" stands between the ages 13 and
// 14, so nothing is chosen until the list has been moved.
#include "game/agegate/age_list_motion.hpp"
#include "game/core/mtObj.hpp"

namespace px {

class age_input_list final : public mtObj {
 public:
  enum command_id { cmd_cancel = 1, cmd_ok = 2 };
  static constexpr int dash_row = 14;  // the "----" row of the first opening

  const char* type_name() const override { return "age_input_list"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;
  void on_command(int n) override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  // The list is modal: its backdrop takes every press that reaches it.
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  // Set up for the panel: the first opening, or on the age chosen before.
  void open(handle owner, bool first, int chosen_age, int current_year);
  // What row k shows: a year, or "----".
  std::string row_text(int k) const;
  // The age the centre row stands for, or -1 on the "----" row.
  int centre_age() const;

  int first_choose = 1;
  int year = 0;
  age_list_motion m;

 private:
  handle panel_{}, cancel_{}, ok_{};
  int grey_ = no_sprite, window_ = no_sprite, title_ = no_sprite;
};

}  // namespace px
