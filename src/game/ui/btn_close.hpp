#pragma once
// The close button of dialogs and the parental gate: its action is its owner's close command.
#include "game/ui/btn.hpp"

namespace px {

class btn_close final : public btn {
 public:
  const char* type_name() const override { return "btn_close"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void describe(nlohmann::json& out) const override;
};

}  // namespace px
