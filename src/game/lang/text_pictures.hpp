#pragma once
// The localised text pictures (game_state::spr_text): how each is made, in rebuild order.
#include <array>
#include <string_view>

namespace px {

struct game_state;
class game_context;
struct localisation;
namespace text {
class text_sprites;
}

struct text_picture_row {
  std::string_view key;
  bool fit;  // shrunk to fit width x height (ums_resize) rather than only wrapped
  double size;
  int style;
  int width;
  int height;  // only where fit
};

inline constexpr std::array<text_picture_row, 12> text_picture_rows = {{
    {"retry", false, 22, 6, 200, 0},
    {"play_in_english", false, 22, 6, 200, 0},
    {"download_another", false, 22, 6, 200, 0},
    {"no_internet", false, 32, 6, 800, 0},
    {"other_games", true, 26, 6, 140, 40},
    {"ok", false, 30, 6, 200, 0},
    {"music", true, 26, 6, 140, 55},
    {"sound", true, 26, 6, 140, 55},
    {"language", true, 26, 6, 140, 55},
    {"settings", false, 34, 6, 290, 0},
    {"privacy_policy", false, 18, 22, 350, 0},
    {"terms_of_use", false, 18, 22, 350, 0},
}};

// One language change: deletes every picture spr_text holds, rebuilds the table for
// current_mod (English for any code the game does not have) and makes the pictures again in
// row order, each with its origin at its centre. spr_text keeps one entry per row (-1 where the
// renderer refused one), so the pictures are found by key.
void rebuild_text_pictures(game_state& gs, localisation& loc, text::text_sprites& maker);
// The same for the running game (its shared state and its text renderer).
void rebuild_text_pictures(game_context& c, localisation& loc);

// The picture of a key (e.g. "ok"), or -1 before the first rebuild or for an unknown key.
int text_picture(const game_state& gs, std::string_view key);


}  // namespace px
