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

// The palette panel: 36 colour buttons, then the two page switches.
void create_palette_panel(game_context& c);

// The automation's open-scene: sets the scene and goes to its colouring (or story) screen.
bool open_scene(game_context& c, const std::string& name, std::string& error);

}  // namespace px
