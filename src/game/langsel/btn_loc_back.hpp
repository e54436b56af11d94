#pragma once
// Back to the parents' screen, once the current language is usable.
#include "game/ui/btn.hpp"

namespace px {

class btn_loc_back final : public btn {
 public:
  const char* type_name() const override { return "btn_loc_back"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void on_action() override;
};

}  // namespace px
