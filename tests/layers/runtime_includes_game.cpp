// Must not build: the engine knows nothing of the game.
#include "game/core/game_context.hpp"
