#pragma once
// A legal link of the parents' area (terms of use, privacy policy): its text in blue; a press
// opens the platform's address one frame later through the checked opener.
#include <string>

#include "game/core/mtObj.hpp"

namespace px {

class legal_link final : public mtObj {
 public:
  static constexpr int tm_open = 0;
  const char* type_name() const override { return "legal_link"; }
  bool mt_hit(double px, double py) const override;
  void on_mt_press() override;
  void on_timer(int n) override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  std::string key;      // "terms_of_use" or "privacy_policy"
  std::string address;  // "" ignores presses
};

}  // namespace px
