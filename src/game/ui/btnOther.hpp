#pragma once
// The other-games link of the parents' area: the maker's store page, with the store-rating
// prompt asked once per launch the first time the area opens.
#include "game/ui/btn.hpp"

namespace px {

class btnOther final : public btn {
 public:
  static constexpr int tm_rate = 0;
  const char* type_name() const override { return "btnOther"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_action() override;
  void on_draw() override;
};

}  // namespace px
