#pragma once
// View fitting: which rectangle of the layout space the window shows, and how large the game
// image is. The reference area (1024 x 575) is always wholly visible and centred; wider or
// taller windows see more around it, up to 1440 x 575 or 1024 x 800.
#include <optional>

namespace px {

class entity;
class game_context;

struct view_fit {
  double game_width = 1024, game_height = 575;  // visible rectangle, layout units
  double view_x = 0, view_y = 0;                // its top-left corner
  double port_w = 1024, port_h = 575;           // game image, window pixels
};

// The fitting for a window of this size; none when the window has no size.
std::optional<view_fit> fit_view(double window_w, double window_h);

// Fits the view to the current window: game_state's results, the camera, the view port (and
// with it the game image) and the touch mapping. False when the window has no size; the
// previous fitting then stays in force.
bool setup_view(game_context& c);

// After the window changed size: the view is fitted to the new shape at once and every entity
// hears of it (on_view_change), so the screen under way lays itself out as if it had begun at
// that size. False when the window has no size; the previous fitting then stays in force.
bool refit_to_window(game_context& c);

// For entities measured from the visible left edge that belong with the reference area (a
// dialog's parts): after the view moved by dx they keep their place on the screen.
void keep_place(entity& e, double dx);

// For end-of-step handlers: keeps the entity at its creation x measured from the visible
// rectangle's left edge.
void fix_pos(entity& e);

}  // namespace px
