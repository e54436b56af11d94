/*
 * Declares a picture that places itself again at creation, after each step and when the view
 * changes; drawing is left to the base class.
 */
#pragma once
// A dialog's picture.
#include "game/core/mtObj.hpp"
#include "game/core/view_fit.hpp"

namespace px {

class dlg_pic final : public mtObj {
 public:
  const char* type_name() const override { return "dlg_pic"; }
  void on_create() override;
  void on_end_step() override;
  void on_view_change(double dx, double) override { keep_place(*this, dx); }
};

}  // namespace px
