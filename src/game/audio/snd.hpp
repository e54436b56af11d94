#pragma once
// Built-in effects and music under the sound and music switches, and the sound session the
// colouring screen stops when it ends.
#include <string>
#include <string_view>

#include "runtime/sound/sound_system.hpp"

namespace px {

class game_context;

// Plays a built-in sound unless the switches forbid it (sound 0; music 0 for a track, whose
// name contains "msc"). With in_session the handle joins the sound session. The body of the
// game's effect player and of the screen music; everything else plays through effects().
sound::sound_handle snd(game_context& c, std::string_view name, bool loop = false,
                        int priority = sound::default_priority, bool in_session = true);

// Begins a sound session (exists and is empty), adds to it, stops all of it.
void ss_start(game_context& c);
void ss_add(game_context& c, sound::sound_handle h);
void ss_stop(game_context& c);

// The music track of a screen: "msc_menu", "msc_play", "msc_pixters", or "" for none.
std::string_view screen_track(int screen);

}  // namespace px
