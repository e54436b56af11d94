#pragma once
// Where the colouring of a picture reaches entities and services that other parts of the game
// own: the clear and next buttons, the pointing hands, the effect and voice players, the
// hidden pixter and the pixters introduction. Each is one function, filled by its owner.
#include <string>
#include <string_view>

namespace px {

class paint_scene;
class world;
struct game_context;

// An effect under the sound switch (snd).
void paint_snd(game_context& c, std::string_view name);
// A voice line of the current language with a priority (snd_lfplay).
void paint_voice(game_context& c, const std::string& line, int priority);

// The clear button may take colours off again.
void paint_clear_button_activate(world& w);
// The next button back to hidden: no countdown, not touchable.
void paint_next_button_reset(world& w);
// Every pointing hand goes when a region takes a colour.
void destroy_help_hands(world& w);

// The hidden pixter's find test, before any colouring; true when the tap found it.
bool paint_pixter_tap(paint_scene& s, double x, double y);
// The introduction's own tests before any colouring; true when they end the tap.
bool paint_intro_tap(paint_scene& s, double x, double y);
// The introduction's steps: after a region counted (not complete), at completion, and the
// hint (its voice line and hand) for region n.
void paint_intro_counted(paint_scene& s);
void paint_intro_completed(paint_scene& s);
void paint_intro_hint(paint_scene& s, int n);

// The scene's hidden pixter is unfound and holds a colour.
bool paint_pixter_in_play(const paint_scene& s);

}  // namespace px
