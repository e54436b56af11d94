#pragma once
// An answer button of the parental gate, carrying one digit.
#include "game/ui/btn.hpp"

namespace px {

class capBtn final : public btn {
 public:
  const char* type_name() const override { return "capBtn"; }
  void on_create() override;
  void on_end_step() override;
  void on_draw() override;
  void on_action() override;
  void describe(nlohmann::json& out) const override;

  int number = 0;
  handle gate{};

 private:
  int digits_ = -1;
};

}  // namespace px
