#pragma once
// The fixed tables of the colouring game: scenes and stories in menu order, the palette with
// its reported names, and the per-scene constants. Built in and read-only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

inline constexpr std::uint32_t uncoloured = 16777215;  // #FFFFFF, never a palette colour

// The 41 catalogue names in menu order; a name starting with "sc_" is a story.
const std::vector<std::string>& alive_col_list();
// The entries of a catalogue as it is loaded: a story without a page count is refused (every
// story screen needs its pages) and its name goes to `refused`.
std::vector<std::string> catalogue_entries(const std::vector<std::string>& names,
                                           std::vector<std::string>& refused);
// The 36 palette colours (red in the low byte).
const std::vector<std::uint32_t>& draw_colors_list();

// Where a palette colour sits on the palette panel: two pages of six rows by three columns,
// rows and columns counted from 1.
struct palette_place {
  int page = 0, row = 1, column = 1;
};
palette_place palette_place_of(int index);

bool is_story(std::string_view name);

// A family's own picture ("own_" and its content hash) stands in the menu after the catalogue.
bool is_own_picture(std::string_view name);

// The palette name of a colour ("turqoise", "english_violet " as shipped); "" for a non-palette
// value.
std::string get_color_name(std::uint32_t colour);

// Pages of a story; 0 for a name that is no story.
int scenarios_get_count(std::string_view story);

inline constexpr int pixter_type_count = 6;

// Palette index of each pixter 0 to 9 of the pixters' own world.
inline constexpr std::array<int, 10> pixter_palette{12, 18, 14, 3, 15, 0, 7, 4, 10, 17};

// Sprite type (0..5) of a scene's pixter, of "pixters", or of an introduction pixter key.
int pixter_get_type(std::string_view name);

// Voice cue delays of a scene's hidden pixter, consumed from the back: kind 0 the start
// animation, kind 1 each idle loop. -1 = no cue.
std::vector<int> scene_pixter_time(std::string_view scene, int kind);

// Half-size of the tap binding window.
int get_binding_area(std::string_view scene);

struct position_nudge {
  double x = 0, y = 0;
};
position_nudge scene_position_nudge(std::string_view scene);

// Sound cues the colouring screens play, by role.
namespace cue {
inline constexpr const char* paint_fill = "snd_paint_fill";
inline constexpr const char* paint_pick = "snd_paint_pick";
inline constexpr const char* paint_clear = "snd_paint_clear";
inline constexpr const char* paint_clear_long = "snd_paint_clear_long";
inline constexpr const char* pixters_action = "snd_pixters_action";
inline constexpr const char* pixters_action_2 = "snd_pixters_action_2";
inline constexpr const char* intro_idle_1 = "snd_intro_idle_1";
inline constexpr const char* intro_idle_2 = "snd_intro_idle_2";
inline constexpr const char* intro_idle_3 = "snd_intro_idle_3";
inline constexpr const char* intro_idle_4 = "snd_intro_idle_4";
inline constexpr const char* pixter_search = "snd_pixter_search";
inline constexpr const char* pixter_search_idle = "snd_pixter_search_idle";
// The cheer of a family's own picture coming alive.
inline constexpr const char* own_cheer = "snd_own_cheer";
// The menu strip's tick while it turns, and the interface clicks.
inline constexpr const char* tick = "snd_tick";
inline constexpr const char* click = "snd_click";
inline constexpr const char* click_alt = "snd_click_alt";
}  // namespace cue

}  // namespace px
