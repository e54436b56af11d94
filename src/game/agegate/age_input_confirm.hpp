#pragma once
// The age gate's confirm button: the common button's squeeze, without its click; its action is
// the panel's.
#include "game/ui/btn.hpp"

namespace px {

class age_input_confirm final : public btn {
 public:
  const char* type_name() const override { return "age_input_confirm"; }
  void on_create() override;
  void on_draw() override;
  void on_destroy() override;

  int label = no_sprite;  // owned
};

}  // namespace px
