#pragma once

namespace px {

class game_context;

// Adds the gallery screen, its picture sources and its run-long service to the game.
void register_gallery(game_context& c);

}  // namespace px
