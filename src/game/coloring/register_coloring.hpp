#pragma once

namespace px {

class game_context;

// Adds this subsystem's screens, run-long entities and services to the game.
void register_coloring(game_context& c);

}  // namespace px
