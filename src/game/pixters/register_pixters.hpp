#pragma once

namespace px {

class game_context;

// The hidden pixters join the colouring of every picture.
void register_pixters(game_context& c);

}  // namespace px
