#pragma once

namespace px {
class game_context;
// The play-time clock (a run-long entity) and the resting screen.
void register_playtime(game_context& c);
}  // namespace px
