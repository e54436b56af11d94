#pragma once
// The interface texts of the game in its 22 languages, and the lookups over them.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/languages.hpp"

namespace px {

inline constexpr std::size_t loc_key_count = 12;
inline constexpr std::size_t loc_language_count = language_count;

// Table order; loc_val follows it entry for entry.
inline constexpr std::array<std::string_view, loc_key_count> loc_keys = {
    "privacy_policy",   "terms_of_use", "language", "no_internet", "retry",    "play_in_english",
    "download_another", "sound",        "music",    "other_games", "settings", "ok"};

// The parents' notice of pictures that could not be used: a table of its own after the first.
inline constexpr std::size_t loc_notice_key_count = 10;
inline constexpr std::array<std::string_view, loc_notice_key_count> loc_notice_keys = {
    "own_not_picture", "own_damaged", "own_empty",   "own_too_large", "own_unreadable",
    "own_blank",       "own_specks",  "own_no_area", "own_not_saved", "own_more"};
// The parents' gallery: its heading, buttons and the lines under its pictures; a third table.
inline constexpr std::size_t loc_gallery_key_count = 28;
inline constexpr std::array<std::string_view, loc_gallery_key_count> loc_gallery_keys = {
    "gallery",       "gallery_empty",          "gallery_save",         "gallery_save_all",
    "gallery_print", "gallery_colouring_page", "gallery_not_coloured", "gallery_coloured",
    // What was saved or printed, and what went wrong; "$1", "$2", "$3" are paths, names and the
    // system's own words, put in as they are.
    "gallery_saved_as",
    "gallery_saved_all",
    "gallery_no_pictures",
    "gallery_saved_before",
    "gallery_not_saved",
    "gallery_page_not_saved",
    "gallery_no_home",
    "gallery_no_folder",
    "gallery_folder_blocked",
    "gallery_not_drawn",
    "gallery_page_failed",
    "gallery_still_printing",
    "gallery_printing",
    "gallery_no_save_area",
    "gallery_no_lp",
    "gallery_print_failed",
    "gallery_sent",
    "gallery_timeout",
    "gallery_refused",
    "gallery_page_saved_as"};
// Every key the lists of `localisation` hold.
inline constexpr std::size_t loc_all_key_count =
    loc_key_count + loc_notice_key_count + loc_gallery_key_count;

inline constexpr std::array<std::string_view, loc_language_count> loc_languages = [] {
  std::array<std::string_view, loc_language_count> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = game_languages[i].code;
  return codes;
}();

// The texts of one language, in key order.
const std::array<std::string_view, loc_key_count>& loc_texts(std::string_view code);
const std::array<std::string_view, loc_notice_key_count>& loc_notice_texts(std::string_view code);
const std::array<std::string_view, loc_gallery_key_count>& loc_gallery_texts(std::string_view code);
// A gallery text of the language with "$1", "$2", ... replaced by the values, which go in as
// they are (a "$1" inside a path stays). An unknown key gives the key itself.
std::string loc_gallery_text(std::string_view code, std::string_view key,
                             std::initializer_list<std::string_view> values = {});
// The language whose texts `code` selects: itself when the game has it, else "en" ("XX" too).
std::string_view loc_language(std::string_view code);

// The key and value lists the app controller holds.
struct localisation {
  std::vector<std::string> loc_key;
  std::vector<std::string> loc_val;
};

// Builds the key list, then the value list for the language.
void ums_scr_loc_text(localisation& loc, std::string_view current_mod);
// Builds the value list for the language (the previous one is dropped).
void ums_scr_change_loc(localisation& loc, std::string_view current_mod);
// The current text of the key, with every "$_" replaced by the value. An unknown key gives the
// key itself, so a missing entry shows on screen instead of an empty space.
std::string ums_get_loc_text(const localisation& loc, std::string_view key,
                             std::string_view value = {});

}  // namespace px
