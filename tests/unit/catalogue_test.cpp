// The built-in scene catalogue, palette and per-scene constants.
#include "game/content/catalogue.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "runtime/skeleton/skeleton_instance.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"

namespace px {
namespace {

// Probes the catalogue's lookups with chosen names and values, including unknown names and colours
// that must fall back to a default. The scene list drives the checks on order, on stories and on
// the filter that drops unusable entries. The last test goes further and loads each colouring
// scene's built skeleton, so it needs the asset tree in the build folder, and weighs the length of
// its animations against the cue delays.
TEST(catalogue, lists_the_scenes_and_stories_in_menu_order) {
  const auto& names = alive_col_list();
  // Stops the test on a wrong size, since the fixed positions read below reach up to index 38.
  ASSERT_EQ(names.size(), 41u);
  EXPECT_EQ(names.front(), "grasshopper_and_ants");
  EXPECT_EQ(names[3], "sc_dogs");
  EXPECT_EQ(names[27], "sc_hamster");
  EXPECT_EQ(names[38], "fox");
  EXPECT_EQ(names.back(), "balloon");
  // A set drops repeats, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  int stories = 0;
  for (const auto& n : names) stories += is_story(n) ? 1 : 0;
  EXPECT_EQ(stories, 2);
}

TEST(catalogue, a_story_without_a_page_count_is_refused_as_the_catalogue_loads) {
  std::vector<std::string> refused;
  // Accepted names keep their order. Only sc_nothing goes: scarf lacks the underscore and passes
  // as an ordinary scene, and sc_super_raccoon passes because it has a page count, although the
  // built-in list does not contain it.
  EXPECT_EQ(
      catalogue_entries({"fox", "sc_dogs", "sc_nothing", "sc_super_raccoon", "scarf"}, refused),
      (std::vector<std::string>{"fox", "sc_dogs", "sc_super_raccoon", "scarf"}));
  EXPECT_EQ(refused, std::vector<std::string>{"sc_nothing"});
  // Cleared so that the emptiness check below speaks for the second call alone.
  refused.clear();
  const auto& built_in = alive_col_list();
  EXPECT_EQ(catalogue_entries(built_in, refused), built_in);
  EXPECT_TRUE(refused.empty());
}

TEST(catalogue, palette_colours_and_their_reported_names) {
  const auto& colours = draw_colors_list();
  ASSERT_EQ(colours.size(), 36u);
  EXPECT_EQ(std::set<std::uint32_t>(colours.begin(), colours.end()).size(), 36u);
  // Red sits in the low byte: #6433BC is 0xBC3364.
  EXPECT_EQ(colours[0], 0xBC3364u);
  EXPECT_EQ(colours[20], 15458277u);  // the palette's white is #E5DFEB, not "uncoloured"
  EXPECT_NE(colours[20], uncoloured);
  struct row {
    std::size_t index;
    const char* name;
  };
  for (auto [i, name] :
       {row{0, "indigo"}, row{13, "turqoise"}, row{22, "english_violet "}, row{35, "air_blue"}}) {
    EXPECT_EQ(get_color_name(colours[i]), name) << i;
  }
  // A colour outside the palette gives an empty name, not an error.
  EXPECT_EQ(get_color_name(uncoloured), "");
  EXPECT_EQ(get_color_name(0), "");
}

TEST(catalogue, per_scene_constants) {
  EXPECT_EQ(scenarios_get_count("sc_dogs"), 5);
  EXPECT_EQ(scenarios_get_count("sc_hamster"), 5);
  EXPECT_EQ(scenarios_get_count("sc_super_raccoon"), 6);
  // A name that is not a story has zero pages.
  EXPECT_EQ(scenarios_get_count("fox"), 0);

  // Cue lists are handed out back to front: the last element is spoken first.
  EXPECT_EQ(scene_pixter_time("balloon", 0), (std::vector<int>{300, 60}));
  EXPECT_EQ(scene_pixter_time("balloon", 1), (std::vector<int>{510, 120}));
  EXPECT_EQ(scene_pixter_time("seal", 0), (std::vector<int>{-1}));
  EXPECT_EQ(scene_pixter_time("seal", 1), (std::vector<int>{30}));
  EXPECT_EQ(scene_pixter_time("sc_dogs", 1), (std::vector<int>{-1}));

  EXPECT_EQ(get_binding_area("tow_truck"), 10);
  EXPECT_EQ(get_binding_area("bolid"), 10);
  EXPECT_EQ(get_binding_area("pixters"), 15);
  EXPECT_EQ(get_binding_area("sc_dogs"), 15);

  EXPECT_EQ(pixter_get_type("knight_dragon"), 5);
  EXPECT_EQ(pixter_get_type("7_"), 1);
  EXPECT_EQ(pixter_get_type("6_"), 3);
  EXPECT_EQ(pixter_get_type("0_"), 4);
  // Type 0 is also the answer for an unknown name, as the next line shows, so a 0 does not prove
  // that the name was recognised.
  EXPECT_EQ(pixter_get_type("8_"), 0);
  EXPECT_EQ(pixter_get_type("nothing"), 0);

  EXPECT_EQ(scene_position_nudge("pool").x, 4);
  EXPECT_EQ(scene_position_nudge("pool").y, 14);
  EXPECT_EQ(scene_position_nudge("fox").y, 6);
  EXPECT_EQ(scene_position_nudge("clown").y, 0);
}

// A cue comes only while the animation it is timed against still plays: the start animation
// outlasts its start cues added up, the idle loop its idle cues (each loop arms them anew).
TEST(catalogue, every_scene_animation_outlasts_its_voice_cues) {
  const std::filesystem::path assets = std::filesystem::path(PIXTERS_BUILD_DIR) / "assets";
  int checked = 0;
  for (const auto& name : alive_col_list()) {
    if (is_story(name)) continue;
    SCOPED_TRACE(name);
    auto loaded = skel::load_skeleton(assets / "scenes" / (name + ".json"));
    // Must end the test on failure, because the lines below take the loaded value.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    skel::skeleton_instance instance(loaded.value().data);
    const char* animations[] = {"start", "idle"};
    // The same number picks the animation and its cue list: 0 for start, 1 for idle, and only idle
    // is set to loop.
    for (int kind = 0; kind < 2; ++kind) {
      ASSERT_TRUE(instance.set_animation(animations[kind], kind == 1)) << animations[kind];
      const auto cues = scene_pixter_time(name, kind);
      // Delays add up because each cue waits for the one before: balloon's start cues give 300 +
      // 60 = 360, so that animation needs at least 361 frames. The lone -1 counts as 0, which
      // still demands an animation of at least one frame.
      const int last = cues == std::vector<int>{-1} ? 0 : std::accumulate(cues.begin(), cues.end(), 0);
      EXPECT_GT(instance.state().frame_count(), last)
          << animations[kind] << " ends before its last cue at frame " << last;
    }
    ++checked;
  }
  // 41 names less 2 stories; this also keeps the test from passing with an empty loop.
  EXPECT_EQ(checked, 39);
}

}  // namespace
}  // namespace px
