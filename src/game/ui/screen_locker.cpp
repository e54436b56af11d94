/*
 * Covers the visible area, follows it at the end of each step and turns a tap into its action.
 */
#include "game/ui/screen_locker.hpp"

#include <algorithm>

#include "game/core/game_context.hpp"
#include "game/core/view_fit.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void screen_locker::on_create() {
  const auto& gs = ctx(*this).gs;
  x = xstart = gs.view_x;
  y = ystart = gs.view_y;
  xstart = 0;  // fix_pos measures from the visible left edge
  int top = depth;
  for (entity* e : w().entities())
    if (e != this) top = std::min(top, e->depth);
  // Ten in front of the frontmost entity: with the lowest depth at -100 this gives -110. An owner
  // may set the depth afterwards, as dlg does.
  depth = top - 10;
}

void screen_locker::on_end_step() {
  fix_pos(*this);
  y = ctx(*this).gs.view_y;
}

bool screen_locker::mt_hit(double px, double py) const {
  const auto& gs = ctx(*this).gs;
  // The far edges are outside: from x 0 with a width of 1000, 999 hits and 1000 does not.
  return px >= x && px < x + gs.game_width && py >= y && py < y + gs.game_height;
}

void screen_locker::on_mt_press() {
  act();
}

void screen_locker::on_draw() {
  const auto& gs = ctx(*this).gs;
  ctx(*this).gfx().draw_rectangle(x, y, x + gs.game_width, y + gs.game_height, 0x000000, 0.6);
}

void screen_locker::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["obj"] = action.target.id;
  out["ev"] = action.command;
}

}  // namespace px
