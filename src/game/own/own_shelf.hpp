#pragma once
// Keeps the menu's list in step with the pictures folder: scans it when the game starts (after
// the files of --add-picture are copied in) and each time the parents' area is left, and puts
// the own pictures after the catalogue in game_state's list, each new one as the import's
// worker finishes it.
#include "runtime/entity/entity.hpp"

namespace px {

class game_context;

class own_shelf final : public entity {
 public:
  const char* type_name() const override { return "own_shelf"; }
  void on_create() override;
  void on_begin_step() override;
  void on_destroy() override;
  void on_screen_start() override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

 private:
  int last_screen_ = -1;
  bool rescan_ = false;  // the parents' area was left
};

// Starts a scan and updates the menu's list with what is known at once; true when it changed.
// starting: the stored "last_scene" is the entry chosen, else the one chosen now.
bool rescan_own_pictures(game_context& c, bool starting);
// The catalogue followed by the own pictures of the last scan.
void put_own_pictures_on_the_list(game_context& c, bool starting);

}  // namespace px
