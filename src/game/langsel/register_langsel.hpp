#pragma once
// The language screen and the start-language dialog's choices.

namespace px {

class game_context;

void register_langsel(game_context& c);

}  // namespace px
