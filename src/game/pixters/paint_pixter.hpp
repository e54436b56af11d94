#pragma once
// The found pixter flying from the finger to its colour's button; at the end the button opens.
// Colour buttons and page switches wait while one flies (a paint_flight).
#include <cstdint>
#include <optional>

#include "game/coloring/paint_flight.hpp"
#include "game/pixters/smooth_path.hpp"

namespace px {

class paint_pixter final : public paint_flight {
 public:
  static constexpr double speed = 175;  // units a frame
  static constexpr int depth_flying = -5;

  const char* type_name() const override { return "paint_pixter"; }
  void on_step() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  // Loads its pictures, faces the target and sets off.
  void start();

  std::uint32_t col = 0;
  int cv_type = 0;
  handle targ{};
  double targ_x = 0, targ_y = 0;
  double prev_x = 0, prev_y = 0;

 private:
  int spr_line_ = no_sprite, spr_col_ = no_sprite, spr_symbol_ = no_sprite;
  std::optional<smooth_path> path_;
  double travelled_ = 0;
};

// Direction from (x1, y1) to (x2, y2) in degrees, counter-clockwise on screen (y points down).
double point_direction(double x1, double y1, double x2, double y2);

}  // namespace px
