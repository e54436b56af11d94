#pragma once
// The parents' area's language button: to the language screen.
#include "game/ui/btn.hpp"

namespace px {

class btn_lang_menu final : public btn {
 public:
  const char* type_name() const override { return "btn_lang_menu"; }
  void on_create() override;
  void on_action() override;
  void on_draw() override;
};

}  // namespace px
