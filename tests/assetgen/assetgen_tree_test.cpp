// The asset tree the build made: the output table, every skeleton's consistency, the rules
// every catalogue scene and story follows, and the same bytes from two runs.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "catalogue.hpp"
#include "outputs.hpp"
#include "pictures.hpp"
#include "skeleton_facts.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;
using assetgen::output_kind;
using assetgen::output_table;

namespace {

// The output table is compared with three things: the pictures the game needs, the files in the
// built asset tree, and the paths written in the game's source. The skeletons it lists are then
// loaded through facts::skeleton and checked for sound references, and scenes and stories also for
// the colouring rules. Entries whose art has not been drawn are passed over, so a partly finished
// tree can still be tested. The last run of the tool itself goes to temporary folders and leaves
// the built tree alone.
const fs::path assets = PIXTERS_ASSETS_DIR;
const fs::path source = PIXTERS_SOURCE_DIR;

// One table entry can stand for several files, such as the frames of a sprite, so the entries are
// expanded before they are compared with names on disk.
std::set<std::string> table_paths() {
  std::set<std::string> s;
  for (const auto& e : output_table())
    for (const auto& p : assetgen::expanded_paths(e)) s.insert(p);
  return s;
}

// Entries of kind picture count as present without a look at the disk; the others need their
// source file.
bool source_present(const assetgen::output_entry& e) {
  return e.kind == output_kind::picture || fs::exists(source / e.source);
}

// Only entries with art are returned, so callers may demand that each of these files loads.
std::vector<std::string> skeleton_files() {
  std::vector<std::string> out;
  for (const auto& e : output_table())
    if ((e.kind == output_kind::scene || e.kind == output_kind::story_page || e.kind == output_kind::story_preview) &&
        source_present(e))
      out.push_back(e.path);
  return out;
}

}  // namespace

TEST(AssetgenTable, ListsEveryPictureTheGameReads) {
  // The names are written out by hand or built from the catalogue, not taken from the table, so an
  // entry dropped from the table shows up here.
  std::set<std::string> have = table_paths();
  std::vector<std::string> named = {
      "background/menu_bg.png", "background/scenarios_bg.png", "menu/m_frame.png", "menu/sc_frame_small.png",
      "menu/frame_glow.png", "menu/brush_bg.png", "menu/p_frame.png", "menu/sc_frame.png", "menu/btn_brush.png",
      "menu/btn_brush_2.png", "menu/btn_prev.png", "menu/btn_next.png", "menu/btn_prev_2.png", "menu/btn_next_2.png",
      "menu/btn_play.png", "coloring/deck.png", "coloring/col_frame.png", "coloring/corner.png", "coloring/bar_e.png",
      "coloring/bar.png", "coloring/btn_clear.png", "coloring/btn_next.png", "coloring/btn_play.png",
      "coloring/btn_stop.png", "coloring/btn_pause.png", "coloring/button_color.png", "coloring/button_color_base.png",
      "coloring/color_ind.png", "coloring/bullet_0.png", "coloring/bullet_1.png", "pixters/lock.png",
      "pixters/question_mark.png", "UI/help_hand.png", "UI/dlg/spr_dlg.png", "UI/dlg/spr_dlg_big.png",
      "UI/dlg/no_connection.png", "UI/dlg/exit_icon.png", "UI/dlg/exit_btn_no.png", "UI/dlg/exit_btn_ok.png",
      "UI/captcha/pole.png", "UI/captcha/captcha_button.png", "UI/parental/ramka.png", "UI/parental/frame.png",
      "scenes/pixters.json", "sprites/index.json"};
  // A story asks for one preview skeleton and five pages, numbered 0 to 4; a scene asks for its
  // skeleton and a preview picture.
  for (const auto& name : assetgen::catalogue()) {
    if (assetgen::is_story(name)) {
      named.push_back("previews/preview_" + name + ".json");
      for (int p = 0; p < 5; ++p) named.push_back("scenarios/" + name + "/" + name + "_" + std::to_string(p) + ".json");
    } else {
      named.push_back("scenes/" + name + ".json");
      named.push_back("previews/spr_preview_" + name + ".png");
    }
  }
  for (int t = 0; t < 6; ++t) {
    named.push_back("pixters/cvetik_" + std::to_string(t) + ".png");
    named.push_back("pixters/cvetik_" + std::to_string(t) + "_col.png");
  }
  for (const char* code : {"ru", "en", "ar", "de", "es", "fa", "fr", "he", "hi", "id", "it", "ja", "ko", "nl", "pl",
                           "pt", "ro", "th", "tr", "uk", "vi", "zh"}) {
    named.push_back(std::string("lang/") + code + "_on.png");
    named.push_back(std::string("lang/") + code + "_off.png");
  }
  for (const char* s : {"spr_placeholder", "spr_brush", "spr_new", "spr_btnEmpty", "spr_btn_lang", "spr_btn_lang_off",
                        "spr_download", "spr_no_inet", "spr_check", "spr_loading_back", "spr_loading_fill",
                        "spr_loading_frame", "spr_minus", "spr_age_white_mask", "spr_age_grey_mask", "spr_age_select",
                        "spr_age_window", "spr_age_button", "spr_btn_collection", "spr_btn_language",
                        "spr_btn_other_games", "spr_btn_close", "spr_btn_back", "spr_btn_parents", "spr_grid"})
    named.push_back(std::string("sprites/") + s + ".png");
  for (int i = 0; i < 10; ++i) {
    named.push_back("sprites/spr_capt_digit_" + std::to_string(i) + ".png");
    named.push_back("sprites/spr_capt_btn_digit_" + std::to_string(i) + ".png");
  }
  for (int i = 0; i < 6; ++i) named.push_back("sprites/spr_brush_color_" + std::to_string(i) + ".png");
  named.push_back("sprites/fnt_age_10.png");
  named.push_back("sprites/spr_start_0.png");
  for (const auto& n : named) EXPECT_TRUE(have.count(n)) << n;

  std::set<std::string> rows;
  // Inserting a path that is already in the set reports false, which exposes a double entry.
  for (const auto& e : output_table()) EXPECT_TRUE(rows.insert(e.path).second) << "listed twice: " << e.path;
}

TEST(AssetgenTable, EveryListedFileWithArtIsInTheTreeAndNothingElse) {
  std::set<std::string> listed = table_paths();
  // First direction: whatever the table promises for art that exists must be on disk. The walk
  // over the folders below checks the opposite.
  for (const auto& e : output_table()) {
    if (!source_present(e)) continue;
    for (const auto& p : assetgen::expanded_paths(e)) EXPECT_TRUE(fs::exists(assets / p)) << p;
  }
  // Files of the art folders that the table does not promise (atlas pages are named by atlases).
  std::set<std::string> pages;
  // An atlas names its pages relative to itself, so each name is joined with the skeleton's folder
  // to be comparable with paths from the asset root.
  for (const auto& f : skeleton_files()) {
    facts::skeleton s;
    ASSERT_TRUE(s.load(assets / f)) << f;
    for (const auto& p : s.pages) pages.insert((fs::path(f).parent_path() / p).string());
  }
  for (const char* dir : {"scenes", "scenarios", "previews", "background", "menu", "coloring", "pixters", "lang", "UI", "sprites"}) {
    if (!fs::exists(assets / dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(assets / dir)) {
      if (!f.is_regular_file()) continue;
      std::string rel = fs::relative(f.path(), assets).string();
      // A file left over from a renamed or removed entry is caught here, being neither listed nor
      // a page of a listed skeleton.
      EXPECT_TRUE(listed.count(rel) || pages.count(rel)) << "not in the table: " << rel;
    }
  }
}

TEST(AssetgenTable, SpriteIndexDescribesEveryBuiltInSprite) {
  auto index = nlohmann::json::parse(px::test::read_file(assets / "sprites/index.json"));
  for (const auto& e : output_table()) {
    if (e.path.rfind("sprites/", 0) != 0 || (!e.draw && !e.draw_from)) continue;
    // Cuts the 8 characters of the folder and the ending, which is 4 long for .png and 6 when a
    // frame number such as _0 comes before it: sprites/spr_brush_color_0.png gives
    // spr_brush_color.
    std::string name = e.path.substr(8, e.path.size() - 8 - (e.frames > 1 ? 6 : 4));
    ASSERT_TRUE(index.contains(name)) << name;
    EXPECT_EQ(index[name]["frames"], e.frames) << name;
    EXPECT_GT(index[name]["width"].get<int>(), 0) << name;
  }
  EXPECT_EQ(index["spr_brush_color"]["frames"], 6);
  EXPECT_EQ(index["spr_capt_digit"]["frames"], 10);
  EXPECT_EQ(index["fnt_age"]["glyphs"], "0123456789-");
}

TEST(AssetgenSkeletons, EverySkeletonHoldsTogether) {
  for (const auto& f : skeleton_files()) {
    SCOPED_TRACE(f);
    facts::skeleton s;
    ASSERT_TRUE(s.load(assets / f)) << s.error;
    std::set<std::string> bones;
    // A bone is added only after its parent has been looked up, so this also proves that parents
    // come before their children and that no bone is its own parent.
    for (const auto& b : s.j["bones"]) {
      if (b.contains("parent")) {
        EXPECT_TRUE(bones.count(b["parent"]));
      }
      bones.insert(b["name"]);
    }
    std::set<std::string> slots;
    for (const auto& sl : s.j["slots"]) {
      EXPECT_TRUE(bones.count(sl["bone"]));
      // A slot name may appear only once, since skins and animations refer to slots by name.
      EXPECT_TRUE(slots.insert(sl["name"]).second);
    }
    for (const auto& skin : s.j["skins"])
      for (auto it = skin["attachments"].begin(); it != skin["attachments"].end(); ++it) {
        EXPECT_TRUE(slots.count(it.key()));
        for (auto a = it.value().begin(); a != it.value().end(); ++a)
          if (a.value().value("type", "region") == "region") {
            // An attachment without a type is a region and needs a picture in the atlas; other
            // types, such as bounding boxes, have none.
            EXPECT_TRUE(s.regions.count(a.key())) << a.key();
          }
      }
    for (const auto& p : s.pages) {
      assetgen::rgba_image img;
      EXPECT_TRUE(assetgen::read_png((assets / f).parent_path() / p, img)) << p;
      EXPECT_LE(img.width, 2048);
    }
    // Animations refer to bones and slots by name, so each name must be among those gathered
    // above.
    for (auto a = s.j["animations"].begin(); a != s.j["animations"].end(); ++a) {
      if (a.value().contains("bones")) {
        for (auto b = a.value()["bones"].begin(); b != a.value()["bones"].end(); ++b) EXPECT_TRUE(bones.count(b.key()));
      }
      if (a.value().contains("slots")) {
        for (auto b = a.value()["slots"].begin(); b != a.value()["slots"].end(); ++b) EXPECT_TRUE(slots.count(b.key()));
      }
    }
  }
}

namespace {

// Each timeline of a loop ends on the values it starts with.
void expect_loops(const facts::skeleton& s, const std::string& anim) {
  // Only bone timelines are compared; an animation without any passes at once.
  const auto& a = s.j["animations"][anim];
  if (!a.contains("bones")) return;
  for (auto b = a["bones"].begin(); b != a["bones"].end(); ++b)
    for (auto tl = b.value().begin(); tl != b.value().end(); ++tl) {
      // A value that a key does not hold reads as 0, so one list of names serves rotations and
      // movements alike. With equal ends the loop restarts without a jump.
      auto first = tl.value().front(), last = tl.value().back();
      for (const char* k : {"angle", "x", "y"})
        EXPECT_NEAR(first.value(k, 0.0), last.value(k, 0.0), 0.01) << anim << " " << b.key() << " " << tl.key() << " " << k;
    }
}

// The tap zone holds every part of the hidden pixter, in the pose and all through each animation.
void expect_bbox_holds(const facts::skeleton& s, const std::string& skin, const std::vector<std::string>& parts,
                       const std::vector<std::string>& anims) {
  // The moments are gathered first, so the pose and the samples of the animations go through the
  // same check. Samples lie 0.1 seconds apart, and the small allowance keeps the one at the very
  // end: a loop of 2 seconds gives 21 of them.
  std::vector<std::pair<std::string, double>> moments = {{"", 0}};
  for (const auto& a : anims)
    for (double t = 0; t <= s.duration(a) + 1e-9; t += 0.1) moments.emplace_back(a, t);
  for (const auto& [a, t] : moments) {
    facts::box zone = s.slot_box("bbox", skin, a, t);
    // An invalid zone would make the checks below meaningless, so the helper stops at it.
    ASSERT_TRUE(zone.valid());
    for (const auto& p : parts)
      EXPECT_TRUE(zone.contains(s.slot_box(p, skin, a, t), 6)) << p << " leaves the bbox in " << a << " at " << t;
  }
}

}  // namespace

TEST(AssetgenScenes, CatalogueScenesFollowTheColouringRules) {
  int present = 0;
  // Gathers the ways in which slots are named over all scenes, for the check after the loop.
  std::set<std::string> forms;
  for (const auto& name : assetgen::catalogue()) {
    if (assetgen::is_story(name) || !fs::exists(source / "art/scenes" / (name + ".svg"))) continue;
    ++present;
    SCOPED_TRACE(name);
    facts::skeleton s;
    ASSERT_TRUE(s.load(assets / "scenes" / (name + ".json")));
    std::set<int> regions;
    std::vector<std::string> pixter;
    for (const auto& sl : s.slots()) {
      int r = facts::region_number(sl);
      if (r >= 0) regions.insert(r);
      if (sl.find("cvetik") != std::string::npos) pixter.push_back(sl);
      if (r >= 0) {
        // The word slot takes 4 characters, so index 4 tells whether an underscore follows. The
        // search for a suffix starts behind that underscore: slot_2_top has another one and counts
        // as suffixed, while slot_2 does not.
        bool underscore = sl[4] == '_';
        bool suffix = sl.find('_', underscore ? 5 : 4) != std::string::npos;
        forms.insert(std::string(underscore ? "slot_<N>" : "slot<N>") + (suffix ? "_<suffix>" : ""));
      } else if (sl.find("cvetik") == std::string::npos && sl != "bbox") {
        forms.insert("decoration");
      }
    }
    // Counts different region numbers, not slots: several slots with the same number are one
    // region.
    EXPECT_GE(regions.size(), 12u);
    EXPECT_LE(regions.size(), 40u);
    ASSERT_FALSE(pixter.empty()) << "no hidden pixter";
    const auto* def = s.skin("default");
    // The pixter's slots may be missing from the default skin only because the cvetik skin brings
    // them in; in the default skin they would be visible from the start.
    for (const auto& p : pixter) EXPECT_FALSE(def && def->contains(p)) << p << " shows without the pixter skin";
    ASSERT_TRUE(s.skin("cvetik") && s.skin("cvetik")->contains("bbox"));
    for (const char* a : {"start", "idle"}) ASSERT_TRUE(s.j["animations"].contains(a)) << a;
    // Long enough to come alive; a scene whose voice cues wait longer repeats its motion.
    EXPECT_GE(s.duration("start"), 3.0);
    EXPECT_LE(s.duration("start"), 20.0);
    EXPECT_GE(s.duration("idle"), 2.0);
    EXPECT_LE(s.duration("idle"), 20.0);
    // Only idle has to close on itself; start may end in another pose than it began with.
    expect_loops(s, "idle");
    expect_bbox_holds(s, "cvetik", pixter, {"start", "idle"});
    EXPECT_TRUE(fs::exists(assets / "previews" / ("spr_preview_" + name + ".png")));
  }
  // Whether each naming form is used can be judged only over the full set, so with fewer than 39
  // scenes the test ends here as skipped.
  if (present < 39) GTEST_SKIP() << present << " of 39 scenes drawn so far";
  for (const char* f : {"slot<N>", "slot_<N>", "slot<N>_<suffix>", "slot_<N>_<suffix>", "decoration"})
    EXPECT_TRUE(forms.count(f)) << "no scene uses the form " << f;
}

TEST(AssetgenScenes, StoryPagesShareRegionsAndPreviewsPoseEachPage) {
  for (const auto& st : assetgen::stories()) {
    std::string story = st.name;
    SCOPED_TRACE(story);
    // Maps a region number to the number of pages that use it. The numbers of a page are gathered
    // in a set first, so each page adds at most one.
    std::map<int, int> pages_of_region;
    bool all = true;
    for (int p = 0; p < st.pages; ++p) {
      std::string page = story + "_" + std::to_string(p);
      if (!fs::exists(source / "art/scenarios" / story / (page + ".svg"))) {
        // The pages that exist are still checked one by one, but the checks over the whole story
        // need all of them.
        all = false;
        continue;
      }
      facts::skeleton s;
      ASSERT_TRUE(s.load(assets / "scenarios" / story / (page + ".json")));
      EXPECT_TRUE(s.j["animations"].contains("start")) << page;
      std::set<int> regions;
      for (const auto& sl : s.slots())
        if (facts::region_number(sl) >= 0) regions.insert(facts::region_number(sl));
      EXPECT_GE(regions.size(), 12u) << page;
      EXPECT_LE(regions.size(), 40u) << page;
      for (int r : regions) ++pages_of_region[r];
    }
    if (!all) continue;
    int shared = 0;
    // A region counts as shared once two or more pages use it.
    for (auto [r, n] : pages_of_region) shared += n > 1 ? 1 : 0;
    EXPECT_GE(shared, 5) << "the story's recurring characters keep their region numbers";
    facts::skeleton prev;
    ASSERT_TRUE(prev.load(assets / "previews" / ("preview_" + story + ".json")));
    EXPECT_TRUE(prev.j["animations"].contains("menu_idle"));
    for (int p = 0; p < st.pages; ++p) EXPECT_TRUE(prev.j["animations"].contains("idle_" + std::to_string(p)));
  }
}

TEST(AssetgenTree, TwoRunsWriteTheSameBytes) {
  // A few real pictures of each kind, so the check stays quick.
  px::test::temp_dir src, a, b;
  for (const char* f : {"art/scenes/pixters.svg", "art/scenes/pixters.rig.json", "art/scenes/fox.svg",
                        "art/scenes/fox.rig.json", "art/pixters/cvetik_0.svg", "tools/assetgen/art_stage/outputs.cpp"}) {
    // Art that has not been drawn is left out of the copy instead of failing the test. The folder
    // layout is kept, because the tool looks for its sources below the folder given with --src.
    if (!fs::exists(source / f)) continue;
    fs::create_directories((src.path() / f).parent_path());
    fs::copy_file(source / f, src.path() / f);
  }
  if (fs::exists(source / "art/scenarios/sc_dogs")) {
    fs::create_directories(src.path() / "art/scenarios");
    fs::copy(source / "art/scenarios/sc_dogs", src.path() / "art/scenarios/sc_dogs", fs::copy_options::recursive);
  }
  // Both runs read the same copied sources and write to separate folders, so a difference can come
  // only from the tool itself.
  for (const auto* d : {&a, &b}) {
    std::string cmd = std::string(ASSETGEN_EXE) + " --src " + src.str() + " --out " + d->str() + " --only art -j 2 2>/dev/null";
    // A failed run ends the test, as its folder could be incomplete and the comparison would say
    // little.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  int compared = 0;
  for (const auto& f : fs::recursive_directory_iterator(a.path())) {
    if (!f.is_regular_file()) continue;
    fs::path rel = fs::relative(f.path(), a.path());
    // A file missing from the second run ends the test before it is read.
    ASSERT_TRUE(fs::exists(b.path() / rel)) << rel;
    EXPECT_EQ(px::test::read_file(f.path()), px::test::read_file(b.path() / rel)) << rel;
    ++compared;
  }
  // Keeps the comparison from passing on a few files or none.
  EXPECT_GT(compared, 100);
}

// Every asset path the game's own code names (as one literal, or as folder and file joined
// with '/') is a file the tool builds, so a renamed picture cannot go unnoticed.
TEST(AssetgenTable, EveryPathTheGameNamesIsBuilt) {
  const std::set<std::string> have = table_paths();
  const std::string folders = "(menu|coloring|pixters|UI|lang|background|previews|scenes|scenarios|sprites)";
  // Matches a path written as one literal, such as "menu/m_frame.png". The second pattern takes
  // the folder and the file as two literals with a slash between them, with or without spaces.
  // Both keep the folder in group 1 and the rest in group 2, so the loop below can treat them
  // alike.
  const std::regex whole("\"" + folders + "/([A-Za-z0-9_./-]+\\.(png|json))\"");
  const std::regex joined("\"" + folders + "\"\\s*/\\s*\"([A-Za-z0-9_.-]+\\.(png|json))\"");
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source / "src" / "game")) {
    // Only C++ sources and headers are read. The search works on plain text, so paths put together
    // from variables are not seen, and paths quoted in comments are.
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".hpp") continue;
    const std::string text = px::test::read_file(entry.path());
    for (const std::regex* re : {&whole, &joined}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) {
        const std::string path = (*it)[1].str() + "/" + (*it)[2].str();
        EXPECT_TRUE(have.count(path)) << path << " named in " << entry.path().filename();
        ++found;
      }
    }
  }
  // If the patterns stopped matching the way the code writes its paths, the loop would check
  // nothing; this makes that a failure.
  EXPECT_GT(found, 0);
}
