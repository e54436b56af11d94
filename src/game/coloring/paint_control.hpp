#pragma once
// Builds the colouring screen around its picture: the scene, its frame and buttons, and the
// palette panel.
#include <vector>

#include "runtime/entity/entity.hpp"

namespace px {

class game_context;

class paint_control final : public entity {
 public:
  const char* type_name() const override { return "paint_control"; }
  void on_create() override;
  void on_draw() override {}
};

// The colouring screen's creation code.
void create_coloring(class world& w);

// The starting colour: the open colours (settings "colors" entry "0") in palette order,
// shuffled; the first of them, or 0 when none is open.
std::uint32_t choose_starting_colour(game_context& c);

class paint_frame;

// The palette panel of every colouring screen (colouring, story pages, the pixters gallery), run
// once the scene and the frame exist: the starting colour, 36 colour buttons on two pages, the
// page of the selected colour shown at once, and the two page switches.
void create_palette_panel(game_context& c, paint_frame& frame);

// The introduction's one-page panel: the colours 0 to 20 in seven rows, no switches, no page
// dots; draw_col is left as it is (the child has not picked yet).
void create_intro_palette_panel(game_context& c, paint_frame& frame);

// The automation's open-scene: sets the scene and goes to its colouring (or story) screen.
bool open_scene(game_context& c, const std::string& name, std::string& error);

}  // namespace px
