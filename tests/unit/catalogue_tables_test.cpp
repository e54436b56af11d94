// The built-in tables checked row by row against the published palette and scene constants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/content/catalogue.hpp"
#include "game/core/game_state.hpp"

namespace px {
namespace {

// Compares the catalogue's answers with two tables written out by hand, one row per palette colour
// and one per colouring scene. Each row carries the index at which the catalogue must list its
// entry, and the tests look that entry up and check the other columns against it. Two helpers
// bridge differences in form: from_hex turns a written colour into the stored integer, and spoken
// turns a cue list into the order it is heard. The tests share nothing but these constant tables,
// so they can run in any order.
struct palette_row {
  int index, page, row, column;
  const char* hex;
  std::uint32_t stored;
  const char* name;
};

// Pages count from 0, rows and columns from 1, with three columns to a row and six rows to a page.
// The index therefore equals page * 18 + (row - 1) * 3 + (column - 1): page 1, row 2, column 2
// gives 18 + 3 + 1 = 22. The trailing space in the name of row 22 is part of the expected value.
const palette_row palette_rows[] = {
    {0, 0, 1, 1, "#6433BC", 12333924, "indigo"},
    {1, 0, 1, 2, "#C177FF", 16742337, "violet"},
    {2, 0, 1, 3, "#FF91D4", 13931007, "pink"},
    {3, 0, 2, 1, "#D61773", 7542742, "magenta"},
    {4, 0, 2, 2, "#F24035", 3490034, "red"},
    {5, 0, 2, 3, "#FF9191", 9540095, "light_red"},
    {6, 0, 3, 1, "#FC7C21", 2194684, "orange"},
    {7, 0, 3, 2, "#FFF200", 62207, "yellow"},
    {8, 0, 3, 3, "#FAE982", 8579578, "sand"},
    {9, 0, 4, 1, "#096101", 90377, "dark_green"},
    {10, 0, 4, 2, "#19B62D", 2995737, "green"},
    {11, 0, 4, 3, "#74FB61", 6421364, "lime"},
    {12, 0, 5, 1, "#6083EA", 15369056, "blue"},
    {13, 0, 5, 2, "#13BCB9", 12172307, "turqoise"},
    {14, 0, 5, 3, "#9CEEFE", 16707228, "light_blue"},
    {15, 0, 6, 1, "#8B4331", 3228555, "brown"},
    {16, 0, 6, 2, "#C69B58", 5807046, "tan"},
    {17, 0, 6, 3, "#FCF0D2", 13824252, "flesh"},
    {18, 1, 1, 1, "#1F1F1F", 2039583, "black"},
    {19, 1, 1, 2, "#9FA5AD", 11380127, "gray"},
    {20, 1, 1, 3, "#E5DFEB", 15458277, "white"},
    {21, 1, 2, 1, "#66023C", 3932774, "tyrian_purple"},
    {22, 1, 2, 2, "#563C5C", 6044758, "english_violet "},
    {23, 1, 2, 3, "#9932CC", 13382297, "orchid"},
    {24, 1, 3, 1, "#5E2C04", 273502, "gingerbread"},
    {25, 1, 3, 2, "#9B1003", 200859, "lipstick"},
    {26, 1, 3, 3, "#FEC5E5", 15058430, "blush_pink"},
    {27, 1, 4, 1, "#D16002", 155857, "marmalade"},
    {28, 1, 4, 2, "#FFD012", 1233151, "banana"},
    {29, 1, 4, 3, "#FFFD74", 7667199, "butter"},
    {30, 1, 5, 1, "#4B5320", 2118475, "army_green"},
    {31, 1, 5, 2, "#50C878", 7915600, "paris_green"},
    {32, 1, 5, 3, "#B0FC38", 3734704, "chartreuse"},
    {33, 1, 6, 1, "#2832C2", 12726824, "lapis"},
    {34, 1, 6, 2, "#005A92", 9591296, "imperial_blue"},
    {35, 1, 6, 3, "#72A0C1", 12689522, "air_blue"},
};

// "#RRGGBB" as a colour integer: red in the low byte.
std::uint32_t from_hex(const std::string& hex) {
  // The + 1 steps over the leading #, so the string must have at least that one character.
  const auto rgb = static_cast<std::uint32_t>(std::strtoul(hex.c_str() + 1, nullptr, 16));
  // Red and blue trade places while green stays put: D61773 becomes 7317D6, which is the 7542742
  // stored for magenta.
  return (rgb >> 16) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

TEST(catalogue_tables, every_palette_colour_its_integer_name_and_place) {
  const auto& colours = draw_colors_list();
  // An assertion that ends the test, because the loop indexes the catalogue's list with the
  // table's indices and must not run past its end.
  ASSERT_EQ(colours.size(), std::size(palette_rows));
  for (const auto& r : palette_rows) {
    SCOPED_TRACE(r.name);
    const auto i = static_cast<std::size_t>(r.index);
    // Checks the row against itself, so a slip in one of its two colour columns shows up apart
    // from a wrong catalogue value on the next line.
    EXPECT_EQ(from_hex(r.hex), r.stored);
    EXPECT_EQ(colours[i], r.stored);
    // The name is looked up by colour, not by index, which works only while no two palette entries
    // share a colour.
    EXPECT_EQ(get_color_name(r.stored), r.name);
    const auto place = palette_place_of(r.index);
    EXPECT_EQ(place.page, r.page);
    EXPECT_EQ(place.row, r.row);
    EXPECT_EQ(place.column, r.column);
    // A palette entry equal to this marker could not be told apart from an area without colour.
    EXPECT_NE(r.stored, uncoloured);
  }
}

// Cues are delays in frames, each counted from the one before. An empty list means that the scene
// has no cue of that kind, which the catalogue reports as a single -1. The index is the position
// in the full scene list, stories included.
struct scene_row {
  int index;
  const char* name;
  int type;
  std::vector<int> start_cues;  // in the order they are spoken
  std::vector<int> idle_cues;
  int binding;
  double nudge_x, nudge_y;
};

// The table is built on the first call and kept, so the returned reference stays valid. Indices 3
// and 27 are skipped because the stories sit there.
const std::vector<scene_row>& scene_rows() {
  static const std::vector<scene_row> rows = {
      {0, "grasshopper_and_ants", 1, {140}, {30, 220}, 15, 0, 0},
      {1, "knight_dragon", 5, {55}, {20}, 15, 0, 0},
      {2, "fawn", 3, {305}, {10}, 15, 0, 0},
      {4, "football", 4, {160}, {60}, 15, 0, 0},
      {5, "pool", 0, {165}, {30}, 15, 4, 14},
      {6, "clown", 2, {45}, {45}, 15, 0, 0},
      {7, "caterpillar", 5, {600}, {600}, 15, 0, 0},
      {8, "undersea", 1, {}, {50}, 15, 0, 0},
      {9, "boat", 2, {270}, {50, 170}, 15, 0, 0},
      {10, "bolid", 0, {60}, {150, 390}, 10, 0, 0},
      {11, "conveyor", 1, {}, {185}, 15, 0, 0},
      {12, "firetruck", 2, {70}, {20, 250}, 15, 0, 0},
      {13, "tow_truck", 2, {20}, {340}, 10, 0, 0},
      {14, "harvester", 4, {}, {5}, 15, 0, 0},
      {15, "jetfighter", 3, {40}, {50, 310}, 15, 0, 0},
      {16, "lake", 4, {110}, {10, 320}, 15, 0, 0},
      {17, "witches", 0, {365}, {147}, 15, 0, 0},
      {18, "lemurs_and_crab", 5, {44}, {53, 235}, 15, 0, 0},
      {19, "farm", 1, {325}, {435}, 15, 0, 0},
      {20, "ants", 1, {450}, {210}, 15, 0, 0},
      {21, "space", 4, {45}, {60}, 15, 0, 0},
      {22, "piggy_dog", 0, {}, {55, 290}, 15, 0, 0},
      {23, "mooses", 2, {300}, {60}, 15, 0, 0},
      {24, "scarecrow", 2, {210}, {25}, 15, 0, 0},
      {25, "rhino", 3, {185}, {155}, 15, 0, 0},
      {26, "seal", 1, {}, {30}, 15, 0, 0},
      {28, "pigs", 4, {75}, {260}, 15, 0, 0},
      {29, "dogs", 4, {70}, {100}, 15, 0, 4},
      {30, "mouse", 3, {}, {105}, 15, 0, 4},
      {31, "raccoon_pilot", 3, {200}, {65}, 15, 0, 0},
      {32, "easter_rabbit", 3, {70}, {220}, 15, 0, 0},
      {33, "jelly_toads", 1, {155}, {125}, 15, 0, 0},
      {34, "chicken_choir", 5, {174}, {255}, 15, 0, 0},
      {35, "magician_raccoon", 2, {160}, {70}, 15, 0, 0},
      {36, "dancing_ducks", 2, {225}, {520}, 15, 0, 0},
      {37, "fairies", 2, {215}, {75}, 15, 0, 0},
      {38, "fox", 0, {}, {10}, 15, 0, 6},
      {39, "squirrels", 0, {100}, {210}, 15, 0, 0},
      {40, "balloon", 5, {60, 300}, {120, 510}, 15, 0, 0},
  };
  return rows;
}

// What a caller popping from the back hears, in order.
std::vector<int> spoken(std::vector<int> delays) {
  // The argument is a copy, so emptying it leaves the caller's list alone. A list of 300, 60 comes
  // out as 60, 300, and a lone -1 comes out unchanged.
  std::vector<int> out;
  while (!delays.empty()) {
    out.push_back(delays.back());
    delays.pop_back();
  }
  return out;
}

TEST(catalogue_tables, every_scene_its_pixter_cues_binding_and_nudge) {
  const auto& names = alive_col_list();
  for (const auto& r : scene_rows()) {
    SCOPED_TRACE(r.name);
    // The checked at() throws on a bad index, so a catalogue that is too short fails the test
    // instead of being read out of bounds.
    EXPECT_EQ(names.at(static_cast<std::size_t>(r.index)), r.name);
    EXPECT_FALSE(is_story(r.name));
    EXPECT_EQ(pixter_get_type(r.name), r.type);
    game_state gs;
    gs.scene = r.name;
    const std::vector<int> none{-1};
    // The catalogue's list is reversed before the comparison because the rows are in spoken order.
    // Kind 0 asks for the start cues and kind 1 for the idle cues.
    EXPECT_EQ(spoken(scene_pixter_time(gs.scene, 0)), r.start_cues.empty() ? none : r.start_cues);
    EXPECT_EQ(spoken(scene_pixter_time(gs.scene, 1)), r.idle_cues.empty() ? none : r.idle_cues);
    EXPECT_EQ(get_binding_area(r.name), r.binding);
    EXPECT_EQ(scene_position_nudge(r.name).x, r.nudge_x);
    EXPECT_EQ(scene_position_nudge(r.name).y, r.nudge_y);
  }
  // Every colouring scene of the catalogue has its row; the two stories have none.
  EXPECT_EQ(scene_rows().size() + 2, names.size());
}

TEST(catalogue_tables, the_open_scene_decides_the_cues) {
  game_state gs;
  gs.scene = "balloon";
  EXPECT_EQ(spoken(scene_pixter_time(gs.scene, 0)), (std::vector<int>{60, 300}));
  EXPECT_EQ(spoken(scene_pixter_time(gs.scene, 1)), (std::vector<int>{120, 510}));
  gs.scene = "seal";
  // One element reads the same in both directions, so spoken is not needed here.
  EXPECT_EQ(scene_pixter_time(gs.scene, 0), (std::vector<int>{-1}));
  // This name has no row in the scene table; it gets no cues of either kind and type 0.
  gs.scene = "pixters";
  EXPECT_EQ(scene_pixter_time(gs.scene, 0), (std::vector<int>{-1}));
  EXPECT_EQ(scene_pixter_time(gs.scene, 1), (std::vector<int>{-1}));
  EXPECT_EQ(pixter_get_type("pixters"), 0);
  EXPECT_EQ(palette_place_of(36).page, 0);  // out of range: the first place
}

TEST(catalogue_tables, sound_cue_names) {
  // Storing the constants as strings makes the comparison go by text and by position, so a new cue
  // must be added at the same place in both lists.
  const std::vector<std::string> cues = {cue::paint_fill,     cue::paint_pick,
                                         cue::paint_clear,    cue::paint_clear_long,
                                         cue::pixters_action, cue::pixters_action_2,
                                         cue::intro_idle_1,   cue::intro_idle_2,
                                         cue::intro_idle_3,   cue::intro_idle_4,
                                         cue::pixter_search,  cue::pixter_search_idle,
                                         cue::tick,           cue::click,
                                         cue::click_alt};
  EXPECT_EQ(cues,
            (std::vector<std::string>{
                "snd_paint_fill", "snd_paint_pick", "snd_paint_clear", "snd_paint_clear_long",
                "snd_pixters_action", "snd_pixters_action_2", "snd_intro_idle_1",
                "snd_intro_idle_2", "snd_intro_idle_3", "snd_intro_idle_4", "snd_pixter_search",
                "snd_pixter_search_idle", "snd_tick", "snd_click", "snd_click_alt"}));
}

}  // namespace
}  // namespace px
