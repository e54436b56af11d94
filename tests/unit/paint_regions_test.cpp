// Region discovery from slot names, the region tables and the per-screen set-up.
#include <gtest/gtest.h>

#include "game/coloring/paint_setup.hpp"
#include "game/coloring/region_discovery.hpp"
#include "game/coloring/region_tables.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Follows paint data from slot names to region numbers, from there into the region tables, and
// checks the fixed values each screen's set-up returns. discover_regions reduces a slot list to
// counts and presence flags, region_tables::reset takes that result, and apply_saved lays a saved
// map over it, keyed by region number as text. The set-up tests stand apart and share nothing with
// the tables.
TEST(region_discovery, slot_names_give_region_numbers) {
  struct row {
    const char* name;
    int region;  // -1: not a region
  };
  // The digits are joined rather than read up to the first other character, so slot1x2 gives 12.
  // The word must open the name, which is why xslot3 is no region.
  const row rows[] = {
      {"slot7", 7},      {"slot_7", 7},       {"slot7_b", 7},    {"slot_7_b", 7},
      {"slot12_a_b", 12}, {"slot1x2", 12},    {"slot_", -1},     {"slots_bg", -1},
      {"lines", -1},     {"cvetik_col", -1},  {"bbox", -1},      {"sloth", -1},
      {"slot250", 250},  {"xslot3", -1},
  };
  for (const auto& r : rows) {
    const auto n = region_of_slot(r.name);
    EXPECT_EQ(n ? *n : -1, r.region) << r.name;
  }
}

TEST(region_discovery, three_forms_of_one_number_are_one_region) {
  const auto d = discover_regions({"lines", "slot7", "slot7_b", "slot_7", "slot_9_x"});
  EXPECT_EQ(d.col_cnt, 2);
  EXPECT_EQ(d.prest_slots[7], 1);
  EXPECT_EQ(d.prest_slots[9], 1);
  EXPECT_EQ(d.prest_slots[8], 0);
  // Three spellings of 7 and one of 9 make four slots but two regions; lines is in neither count.
  ASSERT_EQ(d.slots.size(), 4u);
  for (const auto& s : d.slots) EXPECT_TRUE(s.region == 7 || s.region == 9) << s.slot;
  EXPECT_EQ(multislot_line(d), "MULTISLOTS: 7_b, 9_x, ");
  EXPECT_EQ(col_cnt_line(d), "COL CNT: 2");
  // Red sits in the low byte: 7 + 255 * 256 = 65287.
  EXPECT_EQ(identification_colour(7), 65287u);  // red 7, green 255, blue 0
}

TEST(region_discovery, numbers_above_199_count_but_have_no_colour) {
  const auto d = discover_regions({"slot250", "slot250_b", "slot300", "slot5"});
  EXPECT_EQ(d.col_cnt, 3);
  EXPECT_EQ(d.out_of_range, (std::vector<int>{250, 300}));  // once per run of equal numbers
  // Summing the whole table also catches a large number that set some other region's flag; only
  // region 5 may be present.
  int present = 0;
  for (auto p : d.prest_slots) present += p;
  EXPECT_EQ(present, 1);
}

TEST(region_tables, saved_colours_count_present_regions_and_keep_absent_ones) {
  region_tables t;
  t.reset(discover_regions({"slot1", "slot2", "slot3"}));
  // 3490034 is 0x3540F2, blue-green-red from the high byte down, and 16777215 is white, which
  // stands for uncoloured.
  t.apply_saved(json{{"2", 3490034}, {"150", 62207}, {"3", 16777215}, {"1", "red"}});
  EXPECT_EQ(t.scene_col_cnt, 3);
  // Only region 2 counts: 150 is absent from the picture, 3 is saved as white and 1 holds text.
  EXPECT_EQ(t.scene_hit_cnt, 1);
  EXPECT_EQ(t.scene_tap_hist, (std::vector<int>{2}));
  EXPECT_EQ(t.scene_hit_t[2], 0);
  EXPECT_EQ(t.scene_hit_t[1], 1);
  EXPECT_FLOAT_EQ(t.col_mix[2], 1);
  EXPECT_FLOAT_EQ(t.col_mix[150], 0);  // absent: kept, not drawn
  EXPECT_EQ(t.colors[150], 62207u);
  EXPECT_EQ(t.colors[1], 16777215u);  // not a colour integer: uncoloured
  // Each region has three floats in a row, so region 2 starts at 2 * 3 = 6.
  EXPECT_NEAR(t.col_tar[6], 0xF2 / 255.0, 1e-6);  // #F24035 red
  EXPECT_NEAR(t.col_tar[7], 0x40 / 255.0, 1e-6);
  EXPECT_NEAR(t.col_tar[8], 0x35 / 255.0, 1e-6);
  const json back = t.save_map();
  // The map has an entry for each number from 0 to 199, present in the picture or not.
  EXPECT_EQ(back.size(), 200u);
  EXPECT_EQ(back["150"], 62207);
  EXPECT_EQ(back["0"], 16777215);
  EXPECT_FALSE(t.complete());
}

TEST(region_tables, a_picture_without_regions_is_complete) {
  region_tables t;
  t.reset(discover_regions({"lines"}));
  // With no regions nothing is left to colour, so even an empty map gives a finished picture.
  t.apply_saved(json::object());
  EXPECT_TRUE(t.complete());
}

TEST(paint_setup, each_host_has_its_row) {
  const auto col = setup_for(paint_layout::coloring, "fox", 0);
  EXPECT_EQ(col.file, "scenes/fox.json");
  EXPECT_EQ(col.cache, "spr_anim_scene_fox");
  EXPECT_DOUBLE_EQ(col.scale, 0.745);
  EXPECT_FALSE(col.runs_at_once);
  EXPECT_EQ(col.window.x1, 736);
  const auto sc = setup_for(paint_layout::scenarios, "sc_dogs", 2);
  // The last argument becomes the _2 suffix of both file and cache name; the coloring row above
  // shows no such suffix.
  EXPECT_EQ(sc.file, "scenarios/sc_dogs/sc_dogs_2.json");
  EXPECT_EQ(sc.cache, "spr_anim_scenarios_sc_dogs_2");
  const auto intro = setup_for(paint_layout::pixters_intro, "pixters", 0);
  EXPECT_EQ(intro.first_animation, "action_1");
  EXPECT_TRUE(intro.runs_at_once);
  EXPECT_EQ(intro.clean_time, 80);
  EXPECT_EQ(intro.window.x0, -208);
  EXPECT_EQ(intro.window.y1, 688);
  const auto gallery = setup_for(paint_layout::pixters_gallery, "pixters", 0);
  EXPECT_DOUBLE_EQ(gallery.scale, 0.7);
  EXPECT_EQ(gallery.clean_time, 15);
  EXPECT_EQ(gallery.window.y0, 152);
}

}  // namespace
}  // namespace px
