#pragma once
// An answer button of the parental gate, carrying one digit; its action hands the digit to
// the gate (captcha::cmd_answer + number).
#include "game/core/view_fit.hpp"
#include "game/ui/btn.hpp"

namespace px {

class capBtn final : public btn {
 public:
  const char* type_name() const override { return "capBtn"; }
  void on_create() override;
  void on_end_step() override;
  void on_view_change(double dx, double) override { keep_place(*this, dx); }
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  int number = 0;

 private:
  int digits_ = -1;
};

}  // namespace px
