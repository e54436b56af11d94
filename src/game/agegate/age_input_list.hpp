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

// Cancel and OK: they act on the press itself, once the list has stood for 5 frames.
class age_input_btn final : public mtObj {
 public:
  static constexpr int settle_frames = 5;

  const char* type_name() const override { return "age_input_btn"; }
  void on_step() override { ++age_frames; }
  void on_draw() override;
  void on_destroy() override;
  void on_mt_press() override;
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  int age_frames = 0;
  int label = no_sprite;  // owned
  int align = 0;          // 0: label starts at label_x; 1: label ends at label_x
  double label_x = 0;
  double label_scale = 1;  // a long word shrinks so the two labels never meet
  double label_w = 0;      // drawn width
};

}  // namespace px
