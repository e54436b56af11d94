#pragma once
// The parents' area's gallery button: to the child's coloured pictures.
#include "game/ui/btn.hpp"

namespace px {

class btn_gallery final : public btn {
 public:
  const char* type_name() const override { return "btn_gallery"; }
  void on_create() override;
  void on_action() override;
  void on_draw() override;
  void on_destroy() override;

 private:
  int label_ = -1;
};

}  // namespace px
