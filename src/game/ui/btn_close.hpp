#pragma once
// The close button of dialogs and the parental gate: runs its owner's command (obj, ev).
#include "game/ui/btn.hpp"

namespace px {

class btn_close final : public btn {
 public:
  const char* type_name() const override { return "btn_close"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void on_action() override;
  void describe(nlohmann::json& out) const override;

  handle obj{};
  int ev = 0;
};

}  // namespace px
