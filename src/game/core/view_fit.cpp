/*
 * Turns the window's size into the visible layout rectangle and the size of the game image, and
 * hands that one result to game_state, the camera, the port and the touch mapping, which have to
 * agree. fit_view only calculates, setup_view applies it, and refit_to_window applies it again and
 * tells living entities how far the corner moved. The last two functions place an entity from the
 * view_x left by that fitting.
 */
#include "game/core/view_fit.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

std::optional<view_fit> fit_view(double window_w, double window_h) {
  // Always fitted as landscape.
  if (window_w < window_h) std::swap(window_w, window_h);
  if (window_w < 1 || window_h < 1) return std::nullopt;
  constexpr double ref_w = 1024, ref_h = 575, max_w = 1440, max_h = 800;
  // Limits are 1024/800 = 1.28 and 1440/575, about 2.504. A 2400 x 800 window (3.0) is cut to
  // 2.504: game_width 1440, view_x -208, port_w about 2003, narrower than the window.
  const double ratio = std::clamp(window_w / window_h, ref_w / max_h, max_w / ref_h);
  view_fit f;
  if (ratio > ref_w / ref_h) {
    f.game_width = ratio * ref_h;
    f.game_height = ref_h;
    f.port_h = window_h;
    f.port_w = window_h * ratio;
    f.view_x = (ref_w - f.game_width) / 2;
    f.view_y = 0;
  } else {
    f.game_width = ref_w;
    f.game_height = ref_w / ratio;
    f.port_w = window_w;
    f.port_h = window_w / ratio;
    f.view_x = 0;
    f.view_y = (ref_h - f.game_height) / 2;
  }
  return f;
}

bool setup_view(game_context& c) {
  int ww = 0, wh = 0;
  c.plat().window_size(ww, wh);
  const auto fit = fit_view(ww, wh);
  if (!fit) {
    log_line("window_w=" + std::to_string(ww) + " window_h=" + std::to_string(wh));
    return false;
  }
  game_state& gs = c.gs;
  gs.game_width = fit->game_width;
  gs.game_height = fit->game_height;
  gs.view_x = fit->view_x;
  gs.view_y = fit->view_y;
  gs.view_x_end = fit->view_x + fit->game_width;
  gs.display_w = fit->port_w;
  gs.display_h = fit->port_h;
  const int port_w = std::max(1, static_cast<int>(std::lround(fit->port_w)));
  const int port_h = std::max(1, static_cast<int>(std::lround(fit->port_h)));
  {
    c.gfx().set_camera({fit->view_x, fit->view_y, fit->game_width, fit->game_height});
    c.gfx().set_port(port_w, port_h);
  }
  c.view_fitted = true;
  {
    view_mapping& m = c.input().mapping();
    m.window_w = ww;
    m.window_h = wh;
    m.port_w = port_w;
    m.port_h = port_h;
    m.view_x = fit->view_x;
    m.view_y = fit->view_y;
    m.view_w = fit->game_width;
    m.view_h = fit->game_height;
  }
  return true;
}

bool refit_to_window(game_context& c) {
  // Read before setup_view overwrites them; the handlers need the difference.
  const double before_x = c.gs.view_x, before_y = c.gs.view_y;
  if (!setup_view(c)) return false;
  const double dx = c.gs.view_x - before_x, dy = c.gs.view_y - before_y;
  for (entity* e : c.w().entities()) {
    if (e->alive()) e->on_view_change(dx, dy);
  }
  return true;
}

void keep_place(entity& e, double dx) {
  // If view_x goes from 0 to -208, dx is -208: an xstart of 100 becomes 308 and x stays 100.
  e.xstart -= dx;
  e.x = ctx(e).gs.view_x + e.xstart;
}

void fix_pos(entity& e) {
  e.x = ctx(e).gs.view_x + e.xstart;
}

}  // namespace px
