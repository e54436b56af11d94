#pragma once
// The settings map: loaded, repaired and counted at start-up, saved whole after every change.
#include <nlohmann/json.hpp>

namespace px {

class game_context;

// Loads setting.json (missing or damaged: defaults), completes it for the current catalogue and
// palette, counts the launch on the first load of a run, and saves it when that changed it (a
// load that finds the file complete and current leaves it as it is). Runs twice per launch.
void get_setting(game_context& c);
// Copies music, sound and current_mod into the map, then saves it.
void set_setting(game_context& c);
// Saves the whole map now; false (logged) when the file could not be written.
bool save_setting(game_context& c);

}  // namespace px
