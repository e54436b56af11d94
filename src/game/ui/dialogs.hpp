#pragma once
// Dialogs by name ("no_inet", "exit", "start_lang") as the rest of the game opens them.
#include <string>

namespace px {

class game_context;

// Opens the named dialog centred at (x, y).
void open_dialog(game_context& c, const std::string& name, double x, double y);

}  // namespace px
