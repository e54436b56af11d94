// Builds: colouring may use what its library links (the control case of the two above).
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
