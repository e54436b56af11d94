// Checks the hand-drawn picture sources under art/: every colouring scene of the catalogue has
// its SVG and rig, enough colourable regions, a hidden pixter with its tap zone, and a rig that
// only names groups and bones that exist.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks drawings and rigs as text, without rendering them. scan_svg reduces an SVG to its root
// attributes and the elements directly under the root, and check_scene collects the group ids from
// that. Those ids are the names the rig's slots may use, and region_of turns some of them into
// region numbers. The rig is then checked against the groups and its own bones, with check_keys
// going through the bone timelines. The groups and bones have to be collected before anything that
// refers to them is checked.
const fs::path art_dir = fs::path(PIXTERS_SOURCE_DIR) / "art";

// The colouring scenes of the menu (stories have their own sources).
const std::vector<std::string> catalogue_scenes = {
    "grasshopper_and_ants", "knight_dragon", "fawn", "football", "pool", "clown", "caterpillar",
    "undersea", "boat", "bolid", "conveyor", "firetruck", "tow_truck", "harvester", "jetfighter",
    "lake", "witches", "lemurs_and_crab", "farm", "ants", "space", "piggy_dog", "mooses",
    "scarecrow", "rhino", "seal", "pigs", "dogs", "mouse", "raccoon_pilot", "easter_rabbit",
    "jelly_toads", "chicken_choir", "magician_raccoon", "dancing_ducks", "fairies", "fox",
    "squirrels", "balloon"};

// One element directly under <svg>.
struct top_element {
  std::string tag;
  std::string id;
  int rects = 0;     // <rect> elements anywhere inside
  int children = 0;  // elements anywhere inside
};

// On an error the outline holds only what was read up to that point, so check error before using
// the rest.
struct svg_outline {
  std::map<std::string, std::string> root_attrs;
  std::vector<top_element> top;
  std::string error;  // empty when the scan went through
};

std::string attr(const std::string& tag_text, const std::string& name) {
  size_t pos = 0;
  while ((pos = tag_text.find(name + "=\"", pos)) != std::string::npos) {
    // Whitespace must come before the name, so a search for width passes over stroke-width="2" and
    // goes on to width="960". An absent attribute and one with no closing quote both give an empty
    // string.
    if (pos == 0 || std::isspace(static_cast<unsigned char>(tag_text[pos - 1]))) {
      const size_t start = pos + name.size() + 2;
      const size_t end = tag_text.find('"', start);
      return end == std::string::npos ? std::string() : tag_text.substr(start, end - start);
    }
    pos += name.size();
  }
  return {};
}

// A plain scan of the element tree: enough to find the top-level groups and what they hold.
svg_outline scan_svg(const std::string& text) {
  svg_outline out;
  int depth = 0;
  bool seen_root = false;
  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    // Comments are skipped whole, since markup inside one would otherwise be counted as elements.
    if (text.compare(pos, 4, "<!--") == 0) {
      const size_t end = text.find("-->", pos);
      // The comma expression sets the error and then returns the outline itself.
      if (end == std::string::npos) return out.error = "open comment", out;
      pos = end + 3;
      continue;
    }
    const size_t end = text.find('>', pos);
    if (end == std::string::npos) return out.error = "open tag", out;
    const std::string tag_text = text.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    if (tag_text.empty() || tag_text[0] == '?' || tag_text[0] == '!') continue;
    if (tag_text[0] == '/') {
      if (--depth < 0) return out.error = "unbalanced close", out;
      continue;
    }
    // The slash of <rect/> is the last character of the tag text; the name is cut at a slash too,
    // so it still reads as rect. Such an element has no closing tag and must not raise the depth.
    const bool self_closing = tag_text.back() == '/';
    const std::string name = tag_text.substr(0, tag_text.find_first_of(" \t\r\n/"));
    if (depth == 0) {
      if (seen_root || name != "svg") return out.error = "root is not one <svg>", out;
      seen_root = true;
      for (const char* a : {"width", "height", "viewBox"}) out.root_attrs[a] = attr(tag_text, a);
    } else if (depth == 1) {
      out.top.push_back({name, attr(tag_text, "id"), 0, 0});
    } else {
      // Depth 2 is reached only through an element already pushed at depth 1, so back() exists.
      // All descendants count, not just direct children: a group holding a group with one rect has
      // children 2 and rects 1.
      out.top.back().children++;
      if (name == "rect") out.top.back().rects++;
    }
    if (!self_closing) depth++;
  }
  if (!seen_root || depth != 0) out.error = "unbalanced elements";
  return out;
}

// Region number of a slot name, as the game reads it; nullopt for non-region names.
std::optional<int> region_of(std::string name) {
  if (name.rfind("slot", 0) != 0) return std::nullopt;
  // Both spellings lead to the same number: slot_12_a becomes slot12_a, its part up to the next
  // underscore is 12, and the result is 12. slot_col has no digit there and is no region.
  if (name.size() > 4 && name[4] == '_') name.erase(4, 1);
  const std::string rest = name.substr(4);
  const std::string first = rest.substr(0, rest.find('_'));
  std::string digits;
  for (char c : first)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.empty()) return std::nullopt;
  return std::stoi(digits);
}

// Checks one timeline's keys: times ascending inside the animation, values present.
void check_keys(const json& keys, double duration, bool loops, const std::string& where) {
  // A failed ASSERT leaves only this function; check_scene goes on with the next timeline.
  ASSERT_TRUE(keys.is_array() && !keys.empty()) << where;
  double last_time = -1.0;
  for (const json& key : keys) {
    ASSERT_TRUE(key.is_array() && key.size() >= 2 && key[0].is_number()) << where;
    const double t = key[0].get<double>();
    // Two keys may share a time; only going backwards fails. Starting from -1 lets the first key
    // sit at 0.
    EXPECT_GE(t, last_time) << where;
    EXPECT_LE(t, duration + 1e-6) << where;
    last_time = t;
  }
  if (loops) {
    // a loop must end where it began, or the idle pose jumps at every turn
    EXPECT_NEAR(keys.back()[0].get<double>(), duration, 1e-6) << where;
    // Entry 0 is the time, which differs between the first and last key, so the comparison starts
    // at 1. Entries that are not numbers are left out.
    for (size_t i = 1; i < keys.front().size(); ++i) {
      if (keys.front()[i].is_number()) {
        EXPECT_EQ(keys.front()[i], keys.back()[i]) << where << " value " << i;
      }
    }
  }
}

void check_scene(const std::string& name) {
  const fs::path svg_path = art_dir / "scenes" / (name + ".svg");
  const fs::path rig_path = art_dir / "scenes" / (name + ".rig.json");
  ASSERT_TRUE(fs::exists(svg_path)) << svg_path;
  ASSERT_TRUE(fs::exists(rig_path)) << rig_path;

  const svg_outline svg = scan_svg(px::test::read_file(svg_path));
  // This has to pass before the at() calls below, which throw if no root element was read.
  ASSERT_EQ(svg.error, "");
  EXPECT_EQ(svg.root_attrs.at("width"), "960");
  EXPECT_EQ(svg.root_attrs.at("height"), "544");
  EXPECT_EQ(svg.root_attrs.at("viewBox"), "0 0 960 544");

  std::set<std::string> groups;
  // A set, so several groups of one region, such as slot_7_a and slot_7_b, count once towards the
  // 12 to 40 regions.
  std::set<int> regions;
  int cvetik_groups = 0, bbox_groups = 0;
  for (const top_element& e : svg.top) {
    if (e.tag != "g" || e.id.empty()) continue;
    EXPECT_TRUE(groups.insert(e.id).second) << "duplicate group " << e.id;
    EXPECT_GT(e.children, 0) << "empty group " << e.id;
    if (auto r = region_of(e.id)) {
      EXPECT_LE(*r, 199) << e.id;
      regions.insert(*r);
    }
    if (e.id.find("cvetik") != std::string::npos) cvetik_groups++;
    if (e.id == "bbox") {
      bbox_groups++;
      // The two counts together mean a single rect and nothing else: a second shape or a nested
      // group would raise children to 2.
      EXPECT_EQ(e.rects, 1) << "the tap zone is one rect";
      EXPECT_EQ(e.children, 1) << "the tap zone is one rect";
    }
  }
  EXPECT_GE(regions.size(), 12u);
  EXPECT_LE(regions.size(), 40u);
  EXPECT_GE(cvetik_groups, 1);
  EXPECT_EQ(bbox_groups, 1);

  // With exceptions off, bad JSON gives a discarded value and fails this scene alone. A missing
  // required key further down makes at() throw, which ends the whole test.
  const json rig = json::parse(px::test::read_file(rig_path), nullptr, false);
  ASSERT_FALSE(rig.is_discarded()) << "rig is not JSON";
  std::set<std::string> bones;
  for (const json& b : rig.at("bones")) {
    const std::string bone = b.at("name").get<std::string>();
    if (b.contains("parent")) {
      // The parent is looked up before the bone itself is added, so a bone cannot be its own
      // parent and the list can hold no cycle.
      EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << bone << ": parent first";
    }
    EXPECT_TRUE(bones.insert(bone).second) << "duplicate bone " << bone;
  }
  ASSERT_TRUE(bones.count("root"));
  std::map<std::string, std::string> slot_bone;
  // Kept in a named variable because items() only refers to the object it walks; a temporary could
  // be gone before the loop runs. The timelines below are held the same way.
  const json slots = rig.value("slots", json::object());
  for (const auto& [slot, bone] : slots.items()) {
    EXPECT_TRUE(groups.count(slot)) << "rig names a missing group " << slot;
    EXPECT_TRUE(bones.count(bone.get<std::string>())) << slot << " -> " << bone;
    slot_bone[slot] = bone.get<std::string>();
  }
  // the tap zone follows the pixter wherever the animation takes it
  auto bone_of = [&](const std::string& slot) {
    // A slot the rig does not list hangs on the root bone, so two unlisted slots count as moving
    // together.
    return slot_bone.count(slot) ? slot_bone[slot] : std::string("root");
  };
  EXPECT_EQ(bone_of("bbox"), bone_of("cvetik_col"));

  const json& anims = rig.at("animations");
  // Each animation comes with its shortest and longest allowed duration. Only idle is checked as a
  // loop; start may end in a different pose from the one it began in.
  for (const auto& [anim, lo, hi] :
       {std::tuple{"start", 3.0, 6.0}, std::tuple{"idle", 2.0, 4.0}}) {
    ASSERT_TRUE(anims.contains(anim)) << anim;
    const double duration = anims[anim].at("duration").get<double>();
    EXPECT_GE(duration, lo) << anim;
    EXPECT_LE(duration, hi) << anim;
    const json bone_timelines = anims[anim].value("bones", json::object());
    const json slot_timelines = anims[anim].value("slots", json::object());
    for (const auto& [bone, timelines] : bone_timelines.items()) {
      EXPECT_TRUE(bones.count(bone)) << anim << " moves a missing bone " << bone;
      for (const auto& [kind, keys] : timelines.items())
        check_keys(keys, duration, std::string(anim) == "idle",
                   std::string(anim) + "/" + bone + "/" + kind);
    }
    // Slot timelines are checked by name only; their keys are not passed to check_keys.
    for (const auto& [slot, timelines] : slot_timelines.items())
      EXPECT_TRUE(groups.count(slot)) << anim << " names a missing slot " << slot;
  }
}

TEST(ArtSources, EveryCatalogueSceneIsComplete) {
  // A failed ASSERT in check_scene returns here, so one incomplete scene does not hide the state
  // of the others.
  for (const std::string& name : catalogue_scenes) {
    SCOPED_TRACE(name);
    check_scene(name);
  }
}

TEST(ArtSources, EveryPixterDesignHasColourAndLineLayers) {
  for (int type = 0; type < 6; ++type) {
    const fs::path p = art_dir / "pixters" / ("cvetik_" + std::to_string(type) + ".svg");
    SCOPED_TRACE(p.string());
    ASSERT_TRUE(fs::exists(p));
    const svg_outline svg = scan_svg(px::test::read_file(p));
    ASSERT_EQ(svg.error, "");
    EXPECT_EQ(svg.root_attrs.at("viewBox"), "0 0 120 120");
    std::vector<std::string> groups;
    for (const top_element& e : svg.top)
      if (e.tag == "g") groups.push_back(e.id);
    // Comparing the whole list also fixes the order, col before line, and rules out a third
    // top-level group or one without an id.
    EXPECT_EQ(groups, (std::vector<std::string>{"col", "line"}));
  }
}

}  // namespace
