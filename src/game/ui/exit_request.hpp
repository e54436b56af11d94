#pragma once
// The window's close button and Alt+F4 (the close key) ask, as the menu's back key does: the
// "exit" dialog opens, and a second request answers it as the back key would. Lives for the
// whole run; a request during start-up or a screen change waits for the next screen.
#include "runtime/entity/entity.hpp"

namespace px {

class exit_request final : public entity {
 public:
  const char* type_name() const override { return "exit_request"; }
  void on_create() override;
  void on_begin_step() override;
  void describe(nlohmann::json& out) const override { out["pending"] = pending; }

  int pending = 0;  // a request waits for a screen to open the dialog on
};

void create_exit_request(world& w);

}  // namespace px
