#pragma once
// One colour button of the palette panel. A press acts at once (no squeeze): it picks the
// colour, or, for a closed colour, only says that it is closed.
#include <cstdint>

#include "game/core/mtObj.hpp"

namespace px {

class paint_color final : public mtObj {
 public:
  static constexpr double opening_start = 0.06;

  const char* type_name() const override { return "paint_color"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_mt_press() override { press(); }
  void describe(nlohmann::json& out) const override;

  // The press rules: a touch, or the end of the opening animation.
  void press();

  int ind = 0;
  std::uint32_t col = 0;
  int unlock = 0;
  int selected = 0;
  int page = 0;
  double xx_start = 0;
  double unl_counter = 0;  // opening animation: 0 idle, then 0.06 up to 1
  bool intro = false;      // the introduction's panel shows and hides its buttons itself

 private:
  int spr_base = no_sprite, spr_shade = no_sprite, spr_ring = no_sprite, spr_lock = no_sprite;
  int spr_symbol = no_sprite;  // the parents' colour_symbols: one distinct mark per colour
};

namespace gfx {
class renderer;
}
// Palette colour ind's symbol (frame ind of the symbols sprite), centred on (x, y).
void draw_colour_symbol(gfx::renderer& r, int symbols, int ind, double x, double y, double scale,
                        double alpha);

// A pixter is flying to its colour button; the panel does not react meanwhile.
bool flying_pixter_exists(const world& w);

}  // namespace px
