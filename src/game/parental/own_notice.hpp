#pragma once
// Under the parents' folder button: where the pictures folder is, and the files in it that
// could not be used, each with its reason in the game's language. What does not fit on the
// card ends in "and N more", a link that shows the next ones (after the last, the first).
#include <string>
#include <vector>

#include "game/core/mtObj.hpp"

namespace px {

class own_notice final : public mtObj {
 public:
  // The card covers the panel between the folder button and the gallery button.
  static constexpr double half_width = 156, top = 32, bottom = 170;

  const char* type_name() const override { return "own_notice"; }
  void on_create() override;
  void on_step() override;
  bool mt_hit(double px, double py) const override;
  void on_mt_press() override;
  void on_draw() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  int first = 0;  // the first listed problem
  int shown = 0;  // problems on the card now
  int more = 0;   // problems not on it
  // Where the "and N more" link stands (its top), when there is one.
  double link_y() const { return more_y_; }

 private:
  void make_texts();
  void drop_texts();
  int where_ = -1, more_ = -1;
  std::vector<int> rows_;
  std::vector<std::string> lines_;
  double more_y_ = 0;
  int generation_ = -1;
};

// "name: reason", the reason from the game's tables in the language `lang`.
std::string own_problem_line(const std::string& file, const std::string& text_key,
                             const std::string& text_value, const std::string& lang);

}  // namespace px
