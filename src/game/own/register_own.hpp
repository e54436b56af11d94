#pragma once

namespace px {
class game_context;
// The family's own pictures: the scan of their folder and the list the menu, the colouring
// screen and the parents' area read.
void register_own(game_context& c);
}  // namespace px
