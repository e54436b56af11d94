/*
 * Holds the built-in content tables and answers lookups on them. The palette is searched by colour
 * or addressed by index, while the per-scene getters share find_scene, which scans one table by
 * exact name, and each falls back to a default when there is no row. The menu list is built
 * separately: catalogue_entries filters the names, dropping stories without pages. The lists
 * handed out by reference are function-local statics, built on first use and then kept for the
 * whole run.
 */
#include "game/content/catalogue.hpp"

#include <array>


namespace px {
namespace {

// The colour has red in its low byte: 62207 is 0x00F2FF, so red 255, green 242, blue 0. The
// array's size must match its rows, because a missing one would leave a null name that
// get_color_name could turn into a string.
struct palette_row {
  std::uint32_t colour;
  const char* name;
};

// Index order is the colour's number everywhere (settings "colors", palette buttons).
constexpr std::array<palette_row, 36> palette{{
    {12333924, "indigo"},
    {16742337, "violet"},
    {13931007, "pink"},
    {7542742, "magenta"},
    {3490034, "red"},
    {9540095, "light_red"},
    {2194684, "orange"},
    {62207, "yellow"},
    {8579578, "sand"},
    {90377, "dark_green"},
    {2995737, "green"},
    {6421364, "lime"},
    {15369056, "blue"},
    {12172307, "turqoise"},
    {16707228, "light_blue"},
    {3228555, "brown"},
    {5807046, "tan"},
    {13824252, "flesh"},
    {2039583, "black"},
    {11380127, "gray"},
    {15458277, "white"},
    {3932774, "tyrian_purple"},
    {6044758, "english_violet "},
    {13382297, "orchid"},
    {273502, "gingerbread"},
    {200859, "lipstick"},
    {15058430, "blush_pink"},
    {155857, "marmalade"},
    {1233151, "banana"},
    {7667199, "butter"},
    {2118475, "army_green"},
    {7915600, "paris_green"},
    {3734704, "chartreuse"},
    {12726824, "lapis"},
    {9591296, "imperial_blue"},
    {12689522, "air_blue"},
}};

// This order becomes the menu order. The size must equal the number of names, since an unfilled
// entry would be a null pointer when the strings are built.
constexpr std::array<const char*, 41> catalogue{{
    "grasshopper_and_ants",
    "knight_dragon",
    "fawn",
    "sc_dogs",
    "football",
    "pool",
    "clown",
    "caterpillar",
    "undersea",
    "boat",
    "bolid",
    "conveyor",
    "firetruck",
    "tow_truck",
    "harvester",
    "jetfighter",
    "lake",
    "witches",
    "lemurs_and_crab",
    "farm",
    "ants",
    "space",
    "piggy_dog",
    "mooses",
    "scarecrow",
    "rhino",
    "seal",
    "sc_hamster",
    "pigs",
    "dogs",
    "mouse",
    "raccoon_pilot",
    "easter_rabbit",
    "jelly_toads",
    "chicken_choir",
    "magician_raccoon",
    "dancing_ducks",
    "fairies",
    "fox",
    "squirrels",
    "balloon",
}};

// Cue delays are written in the order they are spoken; scene_pixter_time hands them out
// reversed because its callers pop from the back. An empty list means no cue.
struct scene_row {
  const char* name;
  int type;
  std::vector<int> start_cues;
  std::vector<int> idle_cues;
  int binding;
  position_nudge nudge;
};

// Built once on first call, so the row pointers find_scene returns stay valid. The 39 rows are the
// catalogue without its two stories, which therefore get the lookups' defaults. Keep the size
// equal to the row count: an unfilled row has a null name, which the comparison in find_scene
// cannot take.
const std::array<scene_row, 39>& scene_table() {
  static const std::array<scene_row, 39> rows{{
      {"grasshopper_and_ants", 1, {140}, {30, 220}, 15, {}},
      {"knight_dragon", 5, {55}, {20}, 15, {}},
      {"fawn", 3, {305}, {10}, 15, {}},
      {"football", 4, {160}, {60}, 15, {}},
      {"pool", 0, {165}, {30}, 15, {4, 14}},
      {"clown", 2, {45}, {45}, 15, {}},
      {"caterpillar", 5, {600}, {600}, 15, {}},
      {"undersea", 1, {}, {50}, 15, {}},
      {"boat", 2, {270}, {50, 170}, 15, {}},
      {"bolid", 0, {60}, {150, 390}, 10, {}},
      {"conveyor", 1, {}, {185}, 15, {}},
      {"firetruck", 2, {70}, {20, 250}, 15, {}},
      {"tow_truck", 2, {20}, {340}, 10, {}},
      {"harvester", 4, {}, {5}, 15, {}},
      {"jetfighter", 3, {40}, {50, 310}, 15, {}},
      {"lake", 4, {110}, {10, 320}, 15, {}},
      {"witches", 0, {365}, {147}, 15, {}},
      {"lemurs_and_crab", 5, {44}, {53, 235}, 15, {}},
      {"farm", 1, {325}, {435}, 15, {}},
      {"ants", 1, {450}, {210}, 15, {}},
      {"space", 4, {45}, {60}, 15, {}},
      {"piggy_dog", 0, {}, {55, 290}, 15, {}},
      {"mooses", 2, {300}, {60}, 15, {}},
      {"scarecrow", 2, {210}, {25}, 15, {}},
      {"rhino", 3, {185}, {155}, 15, {}},
      {"seal", 1, {}, {30}, 15, {}},
      {"pigs", 4, {75}, {260}, 15, {}},
      {"dogs", 4, {70}, {100}, 15, {0, 4}},
      {"mouse", 3, {}, {105}, 15, {0, 4}},
      {"raccoon_pilot", 3, {200}, {65}, 15, {}},
      {"easter_rabbit", 3, {70}, {220}, 15, {}},
      {"jelly_toads", 1, {155}, {125}, 15, {}},
      {"chicken_choir", 5, {174}, {255}, 15, {}},
      {"magician_raccoon", 2, {160}, {70}, 15, {}},
      {"dancing_ducks", 2, {225}, {520}, 15, {}},
      {"fairies", 2, {215}, {75}, 15, {}},
      {"fox", 0, {}, {10}, 15, {0, 6}},
      {"squirrels", 0, {100}, {210}, 15, {}},
      {"balloon", 5, {60, 300}, {120, 510}, 15, {}},
  }};
  return rows;
}

// Null means the name has no row; callers must test for it before reading a field.
const scene_row* find_scene(std::string_view name) {
  for (const auto& row : scene_table()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

}  // namespace

// Keeps the input order and any duplicates. Refused names are appended, so whatever the caller
// already had in that list stays.
std::vector<std::string> catalogue_entries(const std::vector<std::string>& names,
                                           std::vector<std::string>& refused) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    if (is_story(name) && scenarios_get_count(name) <= 0) {
      refused.push_back(name);
      continue;
    }
    out.push_back(name);
  }
  return out;
}

const std::vector<std::string>& alive_col_list() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> refused;
    // The refused names are dropped here; both stories in the built-in table have five pages, so
    // none is refused.
    return catalogue_entries({catalogue.begin(), catalogue.end()}, refused);
  }();
  return list;
}

// Copies the colours in palette order, so an index into this list is also the index
// palette_place_of expects.
const std::vector<std::uint32_t>& draw_colors_list() {
  static const std::vector<std::uint32_t> list = [] {
    std::vector<std::uint32_t> out;
    for (const auto& row : palette) out.push_back(row.colour);
    return out;
  }();
  return list;
}

palette_place palette_place_of(int index) {
  if (index < 0 || index >= static_cast<int>(palette.size())) return {};
  // A page holds 18 colours, three to a row. Index 25 is on page 1: 25 % 18 = 7, 7 / 3 + 1 = row
  // 3, and 25 % 3 + 1 = column 2. The column can skip the page remainder because 18 is a multiple
  // of 3. An index outside the palette gets the default place, the same as index 0.
  return {index / 18, index % 18 / 3 + 1, index % 3 + 1};
}

// substr stops at the end of a shorter name, so no length check is needed.
bool is_own_picture(std::string_view name) { return name.substr(0, 4) == "own_"; }

bool is_story(std::string_view name) {
  return name.substr(0, 3) == "sc_";
}

std::string get_color_name(std::uint32_t colour) {
  for (const auto& row : palette) {
    if (row.colour == colour) return row.name;
  }
  return {};
}

// A new story needs its page count here, or catalogue_entries leaves it out of the menu.
int scenarios_get_count(std::string_view story) {
  if (story == "sc_dogs" || story == "sc_hamster") return 5;
  if (story == "sc_super_raccoon") return 6;
  return 0;
}

int pixter_get_type(std::string_view name) {
  // Scene rows win over the special keys below. A result of 0 does not prove the name unknown, as
  // "pool" has type 0 as well.
  if (const auto* row = find_scene(name)) return row->type;
  // The pixters screen's own scene and the four pixters its introduction shows.
  if (name == "7_") return 1;
  if (name == "6_") return 3;
  if (name == "0_") return 4;
  return 0;  // "pixters", "8_" and anything unknown
}

std::vector<int> scene_pixter_time(std::string_view scene, int kind) {
  const auto* row = find_scene(scene);
  if (!row) return {-1};
  // Any kind other than 0 reads the idle cues.
  const auto& cues = kind == 0 ? row->start_cues : row->idle_cues;
  // A known scene with no cue, such as "undersea" at its start, gives the same single -1 as an
  // unknown scene, so the result is never empty.
  if (cues.empty()) return {-1};
  // "balloon" starts with cues 60 and 300; returned as 300, 60, they come off the back as 60
  // first.
  return std::vector<int>(cues.rbegin(), cues.rend());
}


int get_binding_area(std::string_view scene) {
  const auto* row = find_scene(scene);
  // 15 is also what most rows hold; "bolid" and "tow_truck" narrow it to 10.
  return row ? row->binding : 15;
}

position_nudge scene_position_nudge(std::string_view scene) {
  const auto* row = find_scene(scene);
  // Zero offset for an unknown scene, the same as a row with empty braces.
  return row ? row->nudge : position_nudge{};
}

}  // namespace px
