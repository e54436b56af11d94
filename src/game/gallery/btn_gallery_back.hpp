#pragma once
// The gallery's way back to the parents' area.
#include "game/ui/btn.hpp"

namespace px {

class btn_gallery_back final : public btn {
 public:
  const char* type_name() const override { return "btn_gallery_back"; }
  void on_create() override;
  bool on_back_key() override { return back_key_action(); }
  void on_action() override;
};

}  // namespace px
