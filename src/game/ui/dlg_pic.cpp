/*
 * Repeats fix_pos at creation and at each step's end, holding the picture's place.
 */
#include "game/ui/dlg_pic.hpp"

#include "game/core/view_fit.hpp"

namespace px {

void dlg_pic::on_create() {
  fix_pos(*this);
}

void dlg_pic::on_end_step() {
  fix_pos(*this);
}

}  // namespace px
