#pragma once
// Pictures the colouring screen loads for itself, and its desktop failure messages.
#include <string>

namespace px {

class game_context;

// The skeleton at `path` (relative to the assets root) as a sprite; the placeholder when it
// cannot be loaded (logged as "sprite load error: "). owned: whether the caller deletes it.
// in_save_area: the path is relative to the save area (a family's own picture).
int load_scene_sprite(game_context& c, const std::string& path, const std::string& cache,
                      bool& owned, bool in_save_area = false);

// The tiling paper grain for the paint shaders: the asset tree's "sprites/spr_grid.png", or a
// small grain made here when the tree has none.
int load_grid_texture(game_context& c, bool& owned);

// Shown over the game on desktop builds only; always logged by the caller.
void desktop_message(game_context& c, const std::string& text);

}  // namespace px
