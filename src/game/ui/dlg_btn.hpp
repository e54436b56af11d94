#pragma once
// A dialog's button: a common button with a green label; its action is one of its dialog's
// commands.
#include <cstdint>

#include "game/core/view_fit.hpp"
#include "game/ui/btn.hpp"

namespace px {

class dlg_btn final : public btn {
 public:
  static constexpr std::uint32_t label_green = 0x007400;  // red 0, green 116, blue 0

  const char* type_name() const override { return "dlg_btn"; }
  void on_create() override;
  void on_end_step() override;
  void on_view_change(double dx, double) override { keep_place(*this, dx); }
  void on_draw() override;

  double label_scale = 1;  // the label shrunk to fit the button, if it must
};

}  // namespace px
