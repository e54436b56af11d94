#pragma once
// A language button of the language screen; its action tells the screen's control which
// language was pressed.
#include <string>

#include "game/ui/btn.hpp"

namespace px {

class btn_lang final : public btn {
 public:
  const char* type_name() const override { return "btn_lang"; }
  void on_create() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  std::string locale;
  int online = 0;
  int download = 0;
  int sel = 0;
  int blink = 0;
  int spr_on = no_sprite, spr_off = no_sprite;
  double hl_alpha = 0;
};

}  // namespace px
