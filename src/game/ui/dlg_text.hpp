#pragma once
// A dialog's message or icon; the sprite it shows is also its touch mask.
#include <cstdint>

#include "game/core/mtObj.hpp"
#include "game/core/view_fit.hpp"

namespace px {

class dlg_text final : public mtObj {
 public:
  const char* type_name() const override { return "dlg_text"; }
  void on_create() override;
  void on_end_step() override;
  void on_view_change(double dx, double) override { keep_place(*this, dx); }
  void on_draw() override;

  int spr_text = no_sprite;
  std::uint32_t col = 0xFFFFFF;
};

}  // namespace px
