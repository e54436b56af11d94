/*
 * Flies a found pixter along a curve to its colour's button. The creator fills in the type,
 * colour, button handle and target, then calls start(), which loads the sprites and builds the
 * path; before that on_step() does nothing. Each step moves it on, turns it along its course and
 * scales it by the distance left. On arrival it starts the button's opening and destroys itself.
 */
#include "game/pixters/paint_pixter.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "game/coloring/paint_color.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

double point_direction(double x1, double y1, double x2, double y2) {
  // The y difference is negated because screen y grows downwards: from (0, 0) to (0, -10) gives
  // 90, straight up. Negative results gain 360, so the angle stays between 0 and 360.
  double d = std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
  if (d < 0) d += 360;
  return d;
}

void paint_pixter::start() {
  auto& c = ctx(*this);
  const std::string k = std::to_string(cv_type);
  spr_line_ = loadSprite(c, "pixters/cvetik_" + k + ".png", "spr_pixter_" + k);
  spr_col_ = loadSprite(c, "pixters/cvetik_" + k + "_col.png", "spr_pixter_" + k + "_col");
  if (c.parents.flag("colour_symbols")) spr_symbol_ = resource_sprite(c, "spr_color_symbol");
  // The 90 taken off makes a course straight up an unrotated picture.
  image_angle = point_direction(x, y, targ_x, targ_y) - 90;
  xstart = prev_x = x;
  ystart = prev_y = y;
  // The middle point lies halfway across but 50 units above the target, so the curve is shaped by
  // the target's height and not by the start's.
  path_.emplace(std::vector<path_point>{{x, y}, {(targ_x + x) / 2, targ_y - 50}, {targ_x, targ_y}},
                4);
  travelled_ = 0;
}

void paint_pixter::on_step() {
  if (!path_) return;
  // Clamping to the length puts the last step exactly on the path's end, which the arrival test
  // below relies on.
  travelled_ = std::min(travelled_ + speed, path_->length());
  const auto p = path_->at(travelled_);
  x = p.x;
  y = p.y;

  if (x != xstart && y != ystart) {
    if (x != prev_x || y != prev_y) image_angle = point_direction(prev_x, prev_y, x, y) - 90;
    prev_x = x;
    prev_y = y;
  }
  // Near the button it shrinks to two thirds and fades out over the last 50 units.
  const double d = std::hypot(targ_x - x, targ_y - y);
  // At 200 units the scale is 1, at 100 it is about 0.83, and at the target 2/3, so there is no
  // jump where the shrinking begins.
  image_xscale = image_yscale = d < 200 ? (d / 200 + 2) / 3 : 1;
  image_alpha = d < 50 ? d / 200 : 1;

  if (travelled_ >= path_->length()) {
    if (auto* b = w().get_as<paint_color>(targ)) b->unl_counter = paint_color::opening_start;
    w().destroy(*this);
  }
}

void paint_pixter::on_draw() {
  auto& r = ctx(*this).gfx();
  r.draw_sprite_ext(spr_col_, 0, x, y, image_xscale, image_yscale, image_angle, col, image_alpha);
  r.draw_sprite_ext(spr_line_, 0, x, y, image_xscale, image_yscale, image_angle, 0xFFFFFF,
                    image_alpha);
  // The colour it brings carries its symbol too, so the button it lands on is no surprise.
  if (spr_symbol_ != no_sprite) {
    if (const auto* button = w().get_as<paint_color>(targ))
      draw_colour_symbol(r, spr_symbol_, button->ind, x, y, image_xscale, image_alpha);
  }
}

void paint_pixter::describe(nlohmann::json& out) const {
  out["col"] = col;
  out["cv_type"] = cv_type;
  out["targ_x"] = targ_x;
  out["targ_y"] = targ_y;
  out["angle"] = image_angle;
  out["scale"] = image_xscale;
  out["alpha"] = image_alpha;
}

}  // namespace px
