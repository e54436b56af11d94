#pragma once
// The menu's controller: builds the strip, its thumbnails, the preview and the arrows, leads
// the child to an entry not yet started, speaks the greeting, and answers the back key.
#include <string>
#include <vector>

#include "game/core/app_control.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class menu_control final : public entity, public hello_receiver, public strip_owner {
 public:
  static constexpr int tm_back_key = 1;
  static constexpr int tm_hint = 2;

  const char* type_name() const override { return "menu_control"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw() override {}
  bool on_back_key() override;
  void describe(nlohmann::json& out) const override;

  void hint_cancel() override;
  void hint_arm(int frames) override;

  std::vector<int> help_list;
  int show_hand = 0;

 private:
  void hint();
  // The strip after the list changed under it (own pictures come in while the menu shows):
  // the entries it has keep their thumbnails, new ones are built, the one in the middle stays.
  void take_new_entries();
  std::vector<std::string> built_;  // the list the strip shows
  int own_generation_ = -1;
  void point_at_preview();
  handle strip_{};
};

}  // namespace px
