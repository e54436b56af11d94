// The exporter on small pictures: coordinates, skins, animations, refusals, same bytes twice.
#include <gtest/gtest.h>

#include "pictures.hpp"
#include "skeleton_facts.hpp"
#include "skeleton_model.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;
using px::test::temp_dir;
using px::test::write_file;

namespace {

// These tests run small hand-written pictures through the whole export and check what comes out.
// An SVG and a rig JSON go to a temporary folder, model_from_svg or model_for_story_preview builds
// a model from them, write_skeleton writes it, and facts::skeleton loads the written JSON back for
// the checks. Both model functions and the writer return an empty string on success and a reason
// otherwise, so each step is checked before the next one uses its result. Sources use canvas
// coordinates with y down; this canvas is 200 by 100, so its centre is (100, 50).
const char* svg_text =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
    "<path d='M0,0 L10,10' stroke='black'/>"  // loose shape: not a slot
    "<g id='slot1'><rect x='20' y='20' width='40' height='30' fill='#ffffff'/></g>"
    "<g id='slot_2_top'><circle cx='100' cy='50' r='10' fill='#ffffff'/></g>"
    "<g id='cvetik_col'><circle cx='165' cy='55' r='10' fill='#ffffff'/></g>"
    "<g id='bbox'><rect x='150' y='40' width='30' height='30' fill='none'/></g>"
    "<g id='lines'><rect x='20' y='20' width='40' height='30' fill='none' stroke='#1a1a1a' stroke-width='4'/></g>"
    "</svg>";

// Keys are written as time, then the values, then an optional curve: [1, 90, "stepped"] is 90
// degrees at second 1, held until the next key. The arm names no parent, and idle has its last key
// at second 1 although it lasts 3, so the fixture also covers the default parent and a duration
// longer than the keys.
const char* rig_text = R"({
  "bones": [{"name": "root"}, {"name": "arm", "x": 60, "y": 30}],
  "slots": {"slot1": "arm"},
  "animations": {
    "start": {"duration": 2, "bones": {"arm": {"rotate": [[0, 0], [1, 90, "stepped"], [2, 0]],
                                                "translate": [[0, 0, 0], [1, 10, 20, [0.25, 0, 0.75, 1]]]}},
              "events": [[0.5, "pop"]]},
    "idle": {"duration": 3, "bones": {"arm": {"scale": [[1, 1.5, 0.5]]}}}
  }
})";

// Only the SVG's path is returned: the exporter is left to find pic.rig.json beside it by name. An
// empty rig writes no rig file, and it does not remove one that an earlier call left in the same
// folder.
fs::path make_picture(const fs::path& dir, const std::string& svg, const std::string& rig) {
  write_file(dir / "pic.svg", svg);
  if (!rig.empty()) write_file(dir / "pic.rig.json", rig);
  return dir / "pic.svg";
}

// The source folder lives only for this call, while the caller owns out and must keep it as long
// as it reads the exported files. The checks are EXPECT because gtest's ASSERT macros need a
// function that returns void.
facts::skeleton export_fixture(const fs::path& out) {
  temp_dir src;
  assetgen::skeleton_model m;
  EXPECT_EQ(assetgen::model_from_svg(make_picture(src.path(), svg_text, rig_text), m), "");
  EXPECT_EQ(assetgen::write_skeleton(m, out, "pic"), "");
  facts::skeleton s;
  EXPECT_TRUE(s.load(out / "pic.json")) << s.error;
  return s;
}

}  // namespace

TEST(AssetgenExporter, PlacesBonesAndPicturesYUpAroundTheCentre) {
  temp_dir out;
  auto s = export_fixture(out.path());
  const auto& bones = s.j["bones"];
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[1]["name"], "arm");
  // The rig gave the arm no parent, so it hangs from the root.
  EXPECT_EQ(bones[1]["parent"], "root");
  EXPECT_DOUBLE_EQ(bones[1]["x"].get<double>(), -40);  // 60 - 100
  EXPECT_DOUBLE_EQ(bones[1]["y"].get<double>(), 20);   // 50 - 30, y up
  // The white rect, cropped with 2 pixels around it, centred at canvas (40, 35).
  const auto* a = s.attachment("slot1", "default");
  ASSERT_NE(a, nullptr);
  // An attachment's offset counts from its bone, with y up: the picture's centre (40, 35) minus
  // the arm's (60, 30) gives 40 - 60 = -20 and 30 - 35 = -5.
  EXPECT_DOUBLE_EQ((*a)["x"].get<double>(), -20);
  EXPECT_DOUBLE_EQ((*a)["y"].get<double>(), -5);
  // The margin is added on both sides: 40 + 2 * 2 = 44 wide and 30 + 2 * 2 = 34 high.
  EXPECT_DOUBLE_EQ((*a)["width"].get<double>(), 44);
  EXPECT_DOUBLE_EQ((*a)["height"].get<double>(), 34);
  facts::box b = s.slot_box("slot1", "default");
  // slot_box answers in canvas coordinates again, y down, so the left edge is the rect's 20 less
  // the margin of 2.
  EXPECT_NEAR(b.x0, 18, 0.01);
  EXPECT_NEAR(b.y0, 18, 0.01);
  EXPECT_EQ(s.regions["slot1"].w, 44);
  // Slots keep the document's order; the loose path made none.
  EXPECT_EQ(s.slots(), (std::vector<std::string>{"slot1", "slot_2_top", "cvetik_col", "bbox", "lines"}));
}

TEST(AssetgenExporter, HiddenPixterAndItsTapZoneLiveInSkinCvetikOnly) {
  temp_dir out;
  auto s = export_fixture(out.path());
  const auto* def = s.skin("default");
  const auto* cv = s.skin("cvetik");
  // Both pointers are dereferenced below, so a missing skin has to end the test here.
  ASSERT_TRUE(def && cv);
  EXPECT_FALSE(def->contains("cvetik_col"));
  EXPECT_FALSE(def->contains("bbox"));
  EXPECT_TRUE(cv->contains("cvetik_col"));
  const auto& box = (*cv)["bbox"]["bbox"];
  EXPECT_EQ(box["type"], "boundingbox");
  EXPECT_EQ(box["vertexCount"], 4);
  // The rect spans x 150 to 180 and y 40 to 70. Taken from the centre (100, 50) with y up, that is
  // 50 to 80 across and 50 - 70 = -20 to 50 - 40 = 10 upwards, listed corner by corner.
  EXPECT_EQ(box["vertices"], nlohmann::json({50, -20, 80, -20, 80, 10, 50, 10}));
  // The circle covers 155 to 175 by 45 to 65, which leaves 5 pixels to the zone's edge on each
  // side, more than the 2 pixels of cropping margin.
  EXPECT_TRUE(s.slot_box("bbox", "cvetik").contains(s.slot_box("cvetik_col", "cvetik")));
  EXPECT_FALSE(s.regions.count("bbox"));  // never drawn
}

// The pixter is part of the playback: the set-up pose names no attachment for its slots, and
// every animation shows them ("start" from its first played frame, so its frame 0 is still
// the picture without it).
TEST(AssetgenExporter, HiddenPixterShowsOnlyWhileThePicturePlays) {
  temp_dir out;
  auto s = export_fixture(out.path());
  for (const auto& slot : s.j["slots"]) {
    const std::string name = slot["name"];
    const bool pixter = name == "bbox" || name == "cvetik_col";
    EXPECT_EQ(slot.contains("attachment"), !pixter) << name;
  }
  for (const char* slot : {"cvetik_col", "bbox"}) {
    const auto& start = s.j["animations"]["start"]["slots"][slot]["attachment"];
    // Two keys are needed: an empty one at time 0 keeps frame 0 clear, and the second brings the
    // slot in no later than two frames of a sixtieth of a second.
    ASSERT_EQ(start.size(), 2u) << slot;
    EXPECT_EQ(start[0]["time"], 0.0);
    EXPECT_TRUE(start[0]["name"].is_null()) << slot;
    EXPECT_GT(start[1]["time"].get<double>(), 0) << slot;
    EXPECT_LE(start[1]["time"].get<double>(), 2.0 / 60) << slot;
    EXPECT_EQ(start[1]["name"], slot);
    const auto& idle = s.j["animations"]["idle"]["slots"][slot]["attachment"];
    // Idle needs no empty key first, as it shows the pixter from time 0 on.
    EXPECT_EQ(idle, nlohmann::json::parse(std::string(R"([{"time": 0.0, "name": ")") + slot + "\"}]"));
  }
}

// "repeat" plays an animation's keys again after its length, events too.
TEST(AssetgenExporter, RepeatedAnimationPlaysItsKeysAgain) {
  temp_dir src, out;
  const std::string rig = R"({"animations": {
      "idle": {"duration": 2, "repeat": 3, "bones": {"root": {"rotate": [[0, 0], [1, 10], [2, 0]]}},
               "events": [[0.5, "pop"]]}}})";
  assetgen::skeleton_model m;
  ASSERT_EQ(assetgen::model_from_svg(make_picture(src.path(), svg_text, rig), m), "");
  ASSERT_EQ(assetgen::write_skeleton(m, out.path(), "pic"), "");
  facts::skeleton s;
  ASSERT_TRUE(s.load(out.path() / "pic.json")) << s.error;
  EXPECT_DOUBLE_EQ(s.duration("idle"), 6);
  const auto& rot = s.j["animations"]["idle"]["bones"]["root"]["rotate"];
  // Three keys played three times make nine. Key 4 is the middle key of the second play, at 2 + 1
  // = 3 seconds, and its 10 degrees clockwise are written as -10.
  ASSERT_EQ(rot.size(), 9u);
  EXPECT_DOUBLE_EQ(rot[4]["time"].get<double>(), 3);
  EXPECT_DOUBLE_EQ(rot[4]["angle"].get<double>(), -10);
  const auto& ev = s.j["animations"]["idle"]["events"];
  ASSERT_EQ(ev.size(), 3u);
  // The third play starts at 2 * 2 = 4 seconds, so its event falls at 4.5.
  EXPECT_DOUBLE_EQ(ev[2]["time"].get<double>(), 4.5);
  // A repeat of 0 would leave nothing to play and must be refused; the new rig replaces the one
  // written to src above.
  assetgen::skeleton_model bad;
  EXPECT_NE(assetgen::model_from_svg(
                make_picture(src.path(), svg_text, R"({"animations": {"idle": {"duration": 2, "repeat": 0}}})"), bad),
            "");
}

TEST(AssetgenExporter, AnimationsTurnClockwiseDegreesAndYDownOffsets) {
  temp_dir out;
  auto s = export_fixture(out.path());
  const auto& arm = s.j["animations"]["start"]["bones"]["arm"];
  // The rig counts clockwise degrees and y down, the skeleton counter-clockwise and y up, so both
  // the angle and the y offset change sign while x stays.
  EXPECT_DOUBLE_EQ(arm["rotate"][1]["angle"].get<double>(), -90);
  EXPECT_EQ(arm["rotate"][1]["curve"], "stepped");
  EXPECT_DOUBLE_EQ(arm["translate"][1]["x"].get<double>(), 10);
  EXPECT_DOUBLE_EQ(arm["translate"][1]["y"].get<double>(), -20);
  EXPECT_EQ(arm["translate"][1]["curve"], nlohmann::json({0.25, 0, 0.75, 1}));
  EXPECT_EQ(s.j["animations"]["start"]["events"][0]["name"], "pop");
  EXPECT_TRUE(s.j["events"].contains("pop"));
  EXPECT_DOUBLE_EQ(s.duration("start"), 2);
  // A rig duration beyond the last key still holds: the animation lasts 3 seconds.
  EXPECT_DOUBLE_EQ(s.duration("idle"), 3);
  // At t = 1 the arm stands 10 right and 20 down on the canvas, turned a quarter clockwise.
  facts::box moved = s.slot_box("slot1", "default", "start", 1.0);
  facts::box rest = s.slot_box("slot1", "default");
  EXPECT_NEAR(moved.x1 - moved.x0, rest.y1 - rest.y0, 0.01);  // turned: width became height
  // Centre (40, 35) sat 20 left of and 5 below the pivot (60, 30); turned clockwise it sits
  // 5 left and 20 above the moved pivot (70, 50).
  EXPECT_NEAR((moved.x0 + moved.x1) / 2, 65, 0.01);
  // A quarter turn clockwise with y down takes (x, y) to (-y, x): the offset (-20, 5) becomes (-5,
  // -20), and added to (70, 50) it gives (65, 30).
  EXPECT_NEAR((moved.y0 + moved.y1) / 2, 30, 0.01);
}

TEST(AssetgenExporter, SamePicturesGiveTheSameBytes) {
  temp_dir a, b;
  export_fixture(a.path());
  export_fixture(b.path());
  for (const char* f : {"pic.json", "pic.atlas", "pic.png"})
    EXPECT_EQ(px::test::read_file(a.path() / f), px::test::read_file(b.path() / f)) << f;
}

TEST(AssetgenExporter, RefusesBrokenSourcesWithAReason) {
  const std::string good_svg = svg_text;
  // Inserts before the last closing tag, so the document stays well formed and the added group is
  // its only defect.
  auto with_group = [&](const std::string& g) {
    std::string s = good_svg;
    s.insert(s.rfind("</svg>"), g);
    return s;
  };
  struct bad_case {
    std::string svg, rig, reason;
  } cases[] = {
      {with_group("<g id='slotA'><rect width='5' height='5'/></g>"), "{}", "number"},
      {with_group("<g id='slot250'><rect width='5' height='5'/></g>"), "{}", "above 199"},
      {with_group("<g id='slot1'><rect width='5' height='5'/></g>"), "{}", "twice"},
      {good_svg, R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}]})", "before its parent"},
      {good_svg, R"({"slots": {"slot1": "nobody"}})", "unknown bone"},
      {good_svg, R"({"slots": {"ghost": "root"}})", "lacks"},
      {good_svg, R"({"animations": {"idle": {"duration": 2, "bones": {"root": {"rotate": [[1, 0], [0.5, 3]]}}}}})", "order"},
      {good_svg, R"({"animations": {"idle": {"duration": 1, "bones": {"root": {"rotate": [[2, 0]]}}}}})", "after the duration"},
      {good_svg, R"({"animations": {"idle": {"duration": 2, "bones": {"leg": {"rotate": [[0, 0]]}}}}})", "unknown bone"},
      {good_svg, R"({"animations": {"idle": {"bones": {}}}})", "duration"},
      {good_svg, R"({"animations": {"idle": {"duration": 2, "slots": {"slot1": {"attachment": [[0, "lines"]]}}}}})", "own picture"},
      {good_svg, "{not json", "not valid JSON"},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><g id='bbox'></g></svg>", "{}", "bbox"},
      {"<html/>", "{}", "svg"},
      {"not xml at all", "{}", "XML"},
  };
  // Each case gets its own folder, so no file of an earlier case can influence it. A source
  // accepted by mistake fails as well, because the empty result does not contain the wanted words.
  for (const auto& c : cases) {
    temp_dir src;
    assetgen::skeleton_model m;
    std::string err = assetgen::model_from_svg(make_picture(src.path(), c.svg, c.rig), m);
    EXPECT_NE(err.find(c.reason), std::string::npos) << "wanted \"" << c.reason << "\", got \"" << err << "\"";
  }
}

TEST(AssetgenExporter, StoryPreviewShowsOnePageAtATimeWithRegionNumbersKept) {
  temp_dir src, out;
  for (int p = 0; p < 2; ++p)
    write_file(src.path() / ("sc_t_" + std::to_string(p) + ".svg"),
               "<svg xmlns='http://www.w3.org/2000/svg' width='960' height='544'>"
               "<g id='slot3'><rect x='100' y='100' width='90' height='60' fill='#fff' stroke='#000'/></g>"
               "<g id='lines'><circle cx='480' cy='272' r='" + std::to_string(40 + p * 20) + "' fill='#000'/></g></svg>");
  assetgen::skeleton_model m;
  ASSERT_EQ(assetgen::model_for_story_preview(src.path(), "sc_t", 2, m), "");
  ASSERT_EQ(assetgen::write_skeleton(m, out.path(), "preview_sc_t"), "");
  facts::skeleton s;
  ASSERT_TRUE(s.load(out.path() / "preview_sc_t.json"));
  EXPECT_EQ(s.slots(), (std::vector<std::string>{"slot3_p0", "lines_p0", "slot3_p1", "lines_p1"}));
  // The page suffix must not disturb the number: the region is read as 3 on either page.
  EXPECT_EQ(facts::region_number("slot3_p1"), 3);
  const auto& anims = s.j["animations"];
  EXPECT_TRUE(anims.contains("menu_idle"));
  // Each page's idle has to name its own slots and clear the other page's, since all pages share
  // one skeleton.
  EXPECT_EQ(anims["idle_1"]["slots"]["slot3_p1"]["attachment"][0]["name"], "slot3_p1");
  EXPECT_TRUE(anims["idle_1"]["slots"]["slot3_p0"]["attachment"][0]["name"].is_null());
  // Shrunk to two thirds, the page's centre on the preview's centre.
  facts::box b = s.slot_box("lines_p1", "default");
  EXPECT_NEAR((b.x0 + b.x1) / 2, 320, 1);
  // Page 1 has a circle of radius 40 + 20 = 60. Its diameter of 120 shrinks to 80, and the
  // cropping margin adds 2 on each side, giving 84; the centre goes from 480 to 320.
  EXPECT_NEAR(b.x1 - b.x0, 60 * 2 * 2.0 / 3 + 4, 2);
}
