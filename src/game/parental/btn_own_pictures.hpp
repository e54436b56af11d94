#pragma once
// The parents' own pictures: a button that opens the pictures folder in the desktop's file
// manager; under it the notice of where that folder is and which files could not be used.
#include <string>

#include "game/ui/btn.hpp"

namespace px {

class btn_own_pictures final : public btn {
 public:
  const char* type_name() const override { return "btn_own_pictures"; }
  void on_create() override;
  void on_action() override;
  void on_draw() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  int opened = 0;  // times the folder was handed to the file manager

 private:
  int label_ = -1;
};

// The button's label in the language of the game.
std::string own_pictures_label(const std::string& lang);

}  // namespace px
