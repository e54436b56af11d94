// Loading skeleton files: what the loader reads from the JSON and the atlas, and the files it
// must refuse (with the file and a reason) instead of crashing.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/skeleton/skeleton_json.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;
using namespace px::skel;

namespace {

// Source of the good files. The tests load from here or copy out of it, and spoiled versions go to
// a temporary folder, so the fixture stays intact for the other tests.
const fs::path fixtures = fs::path(PIXTERS_FIXTURES_DIR) / "skeleton";

// Changes only the first occurrence of `from`, so the search text must be long enough to hit the
// intended place. A search text that is absent fails the test; otherwise a case would quietly load
// an unspoiled file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "fixture lacks: " << from;
  // EXPECT_NE does not stop the function, and std::string::replace throws when given npos as its
  // position, so the check is repeated here.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A copy of the fox fixture in a temporary folder, to be spoiled by a test.
struct fox_copy {
  // Each copy owns its own folder, so files written for one case are not seen by the next.
  px::test::temp_dir dir;
  std::string json = px::test::read_file(fixtures / "fox.json");
  std::string atlas = px::test::read_file(fixtures / "fox.atlas");
  std::string png = px::test::read_file(fixtures / "fox.png");
  fs::path json_path() const { return dir.path() / "fox.json"; }
  // Puts the three files side by side under their usual names, because load_skeleton receives only
  // the JSON path and the atlas refers to its page by file name. Changes to the strings after this
  // call do not reach the disk.
  void write() const {
    px::test::write_file(dir.path() / "fox.json", json);
    px::test::write_file(dir.path() / "fox.atlas", atlas);
    px::test::write_file(dir.path() / "fox.png", png);
  }
};

}  // namespace

// Checks the fixture against values worked out by hand. List sizes are asserted before the lists
// are indexed, so a short list ends the test instead of reading past its end.
TEST(SkeletonLoad, ReadsBonesSlotsSkinsAndAtlasPlacement) {
  auto loaded = load_skeleton(fixtures / "fox.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message();
  const auto& d = *loaded.value().data;
  EXPECT_EQ(d.hash, "fixture");
  ASSERT_EQ(d.bones.size(), 5u);
  // A parent is stored as an index into the bone list, hence the comparison with find_bone rather
  // than with a name.
  EXPECT_EQ(d.bones[2].parent, d.find_bone("body"));
  EXPECT_FLOAT_EQ(d.bones[2].scale_x, 2);
  EXPECT_FLOAT_EQ(d.bones[3].shear_y, 45);
  ASSERT_EQ(d.slots.size(), 5u);
  // The last pair of an RRGGBBAA colour is the alpha: ffffff80 gives 0x80 = 128.
  EXPECT_EQ(d.slots[1].colour, (colour8{255, 255, 255, 128}));
  EXPECT_EQ(d.slots[4].colour, (colour8{0x1a, 0x1a, 0x1a, 255}));  // RRGGBB is opaque
  ASSERT_EQ(d.skins.size(), 2u);
  EXPECT_EQ(d.skins[1].name, "cvetik");
  ASSERT_EQ(loaded.value().pages.size(), 1u);
  EXPECT_EQ(loaded.value().pages[0].width, 32);
  // Four bytes per pixel: 32 x 32 x 4 = 4096.
  EXPECT_EQ(loaded.value().pages[0].pixels.size(), 32u * 32u * 4u);

  // The lookup goes by skin index, slot index and attachment name index. A negative result means
  // nothing was found, and it must be ruled out before the cast to size_t below turns it into a
  // huge index.
  const auto slot3 = d.resolve_attachment(0, d.find_slot("slot3"), d.find_attachment_name("slot3"));
  ASSERT_GE(slot3, 0);
  const auto& region = d.attachments[std::size_t(slot3)];
  // 22 x 12 original trimmed to 20 x 10 at offset (1, 1), centred on (2, 3).
  const std::array<float, 8> corners{-8, -2, -8, 8, 12, 8, 12, -2};
  // Same corner order as above: bottom-left, top-left, top-right, bottom-right. On the 32 pixel
  // page 20 / 32 = 0.625 and 10 / 32 = 0.3125. Bone y points up but v grows downwards, so the
  // bottom corners take the larger v.
  const std::array<float, 8> uvs{0, 0.3125f, 0, 0, 0.625f, 0, 0.625f, 0.3125f};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(region.corners[i], corners[i], 1e-4) << i;
    EXPECT_FLOAT_EQ(region.corner_uvs[i], uvs[i]) << i;
  }
  // A region stored turned: the image's top-left corner sits at the packed bottom-left.
  const auto turned = d.resolve_attachment(0, d.find_slot("slot_3_b"), d.find_attachment_name("slot_3_b"));
  // In page pixels these are (24, 8), (20, 8), (20, 0), (24, 0): a packed area 4 wide and 8 high.
  // Walking from the image's top-left to its top-right runs up the page, so the upright image is 8
  // wide and 4 high.
  const std::array<float, 8> turned_uvs{0.75f, 0.25f, 0.625f, 0.25f, 0.625f, 0, 0.75f, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(d.attachments[std::size_t(turned)].corner_uvs[i], turned_uvs[i]) << i;

  const auto& idle = d.animations[std::size_t(d.find_animation("idle"))];
  // Durations are in seconds, not frames.
  EXPECT_FLOAT_EQ(idle.duration, 1);
  ASSERT_EQ(idle.events.size(), 2u);
  EXPECT_EQ(idle.events[1].int_value, 7);   // the key overrides the default
  EXPECT_FLOAT_EQ(idle.events[1].float_value, 0.5f);  // the default stays
  EXPECT_EQ(idle.events[1].string_value, "high");
  ASSERT_EQ(idle.draw_order.size(), 2u);
  // Each entry is a slot index, listed from back to front. Offset -4 moves slot 4 to place 4 - 4 =
  // 0, and the other slots keep their order behind it.
  EXPECT_EQ(idle.draw_order[0].order, (std::vector<int>{4, 0, 1, 2, 3}));
  // An empty list stands for the setup order, so it must not be read as "draw nothing".
  EXPECT_TRUE(idle.draw_order[1].order.empty());
}

// Parses text alone, so neither page image has to exist. The lookups by name also prove that the
// carriage returns are stripped: a leftover one would make the first region "one\r".
TEST(SkeletonLoad, AtlasSyntaxVariants) {
  // No leading blank line, newer bounds/offsets form, tabs, two pages, CRLF line ends.
  const std::string text =
      "a.png\r\nsize: 64,64\r\nfilter: Nearest,Nearest\r\nrepeat: xy\r\none\r\n\tbounds: 1, 2, 3, 4\r\n"
      "\toffsets: 1, 1, 5, 6\r\n\r\nb.png\nformat: RGBA8888\ntwo\nrotate: 90\nxy: 0,0\nsize: 2,3\n";
  // The second argument only labels the text; no such file is opened.
  auto atlas = parse_atlas(text, "t.atlas");
  ASSERT_TRUE(atlas.ok()) << atlas.error().message();
  const auto& a = atlas.value();
  ASSERT_EQ(a.pages.size(), 2u);
  EXPECT_FALSE(a.pages[0].linear);
  EXPECT_TRUE(a.pages[0].repeat_x && a.pages[0].repeat_y);
  const auto* one = a.find("one");
  ASSERT_NE(one, nullptr);
  // bounds holds x, y, width, height, and offsets holds offset x, offset y, original width,
  // original height. So 1, 2, 3, 4 gives height 4, and 1, 1, 5, 6 gives original width 5.
  EXPECT_EQ(one->x, 1);
  EXPECT_EQ(one->height, 4);
  EXPECT_EQ(one->orig_width, 5);
  EXPECT_EQ(one->offset_y, 1);
  const auto* two = a.find("two");
  ASSERT_NE(two, nullptr);
  // The blank line before b.png closes the first page, so this region belongs to page index 1.
  EXPECT_EQ(two->page, 1);
  EXPECT_TRUE(two->rotate);
  EXPECT_EQ(two->orig_height, 3);  // orig defaults to size
}

// Each case breaks one thing in an otherwise good copy, so the refusal can be traced to that
// change.
TEST(SkeletonLoad, BadFilesAreRefusedWithFileAndReason) {
  struct bad_case {
    const char* name;
    std::function<void(fox_copy&)> spoil;
    // This is not always the file that was spoiled. A region taken out of the atlas is reported
    // against fox.json, which asks for it, and a damaged PNG against fox.atlas, which names the
    // page.
    const char* file;    // the file the error must name
    const char* reason;  // part of the reason
  };
  // The search texts must match the fixture's spacing exactly, so reformatting fox.json or
  // fox.atlas breaks these cases. Some values sit just past a limit: triangle index 3 with
  // vertices 0 to 2, or offset 3 on slot 4, which would land at place 7 of five slots.
  const std::vector<bad_case> cases = {
      {"truncated json", [](fox_copy& f) { f.json.resize(f.json.size() / 2); }, "fox.json", "not valid JSON"},
      {"empty json", [](fox_copy& f) { f.json.clear(); }, "fox.json", "not valid JSON"},
      {"json not an object", [](fox_copy& f) { f.json = "[1, 2]"; }, "fox.json", "not an object"},
      {"unknown parent", [](fox_copy& f) { f.json = replaced(f.json, R"("parent": "body", "x": 20)", R"("parent": "neck", "x": 20)"); }, "fox.json", "unknown parent bone \"neck\""},
      {"parent after child", [](fox_copy& f) { f.json = replaced(f.json, R"("parent": "body", "x": 20)", R"("parent": "tail", "x": 20)"); }, "fox.json", "unknown parent"},
      {"no bones", [](fox_copy& f) { f.json = R"({"bones": []})"; }, "fox.json", "no bone"},
      {"slot on unknown bone", [](fox_copy& f) { f.json = replaced(f.json, R"("bone": "tail")", R"("bone": "wing")"); }, "fox.json", "unknown bone \"wing\""},
      {"setup attachment in no skin", [](fox_copy& f) { f.json = replaced(f.json, R"("attachment": "lines" })", R"("attachment": "ghost" })"); }, "fox.json", "in no skin"},
      {"skin names unknown slot", [](fox_copy& f) { f.json = replaced(f.json, R"("bbox": { "bbox")", R"("wing": { "bbox")"); }, "fox.json", "unknown slot"},
      {"wrong field type", [](fox_copy& f) { f.json = replaced(f.json, R"("x": 100)", R"("x": "100")"); }, "fox.json", "not a number"},
      {"bad colour", [](fox_copy& f) { f.json = replaced(f.json, "ffffff80", "ggffff80"); }, "fox.json", "RRGGBBAA"},
      {"unknown attachment type", [](fox_copy& f) { f.json = replaced(f.json, R"("type": "mesh")", R"("type": "blob")"); }, "fox.json", "unknown attachment type"},
      {"triangle index out of range", [](fox_copy& f) { f.json = replaced(f.json, R"("triangles": [0, 1, 2])", R"("triangles": [0, 1, 3])"); }, "fox.json", "out of range"},
      {"vertex list too short", [](fox_copy& f) { f.json = replaced(f.json, R"([-10, -10, 10, -10, 10, 10, -10, 10])", R"([-10, -10, 10])"); }, "fox.json", "vertices"},
      {"region without size", [](fox_copy& f) { f.json = replaced(f.json, R"("width": 22, "height": 12)", R"("width": 22)"); }, "fox.json", "width and height"},
      {"animation keys unknown bone", [](fox_copy& f) { f.json = replaced(f.json, R"("head": { "scale")", R"("neck": { "scale")"); }, "fox.json", "unknown bone"},
      {"animation keys unknown slot", [](fox_copy& f) { f.json = replaced(f.json, R"("slot3": { "color")", R"("slot9": { "color")"); }, "fox.json", "unknown slot"},
      {"unknown attachment key", [](fox_copy& f) { f.json = replaced(f.json, R"("time": 0.75, "name": "slot_3_b")", R"("time": 0.75, "name": "nose")"); }, "fox.json", "unknown attachment \"nose\""},
      {"unknown event", [](fox_copy& f) { f.json = replaced(f.json, R"("time": 0.5, "name": "jump")", R"("time": 0.5, "name": "fly")"); }, "fox.json", "unknown event"},
      {"keys out of order", [](fox_copy& f) { f.json = replaced(f.json, R"({ "time": 1, "angle": 90 })", R"({ "time": -1, "angle": 90 })"); }, "fox.json", "time order"},
      {"draw order outside slots", [](fox_copy& f) { f.json = replaced(f.json, R"("offset": -4)", R"("offset": 3)"); }, "fox.json", "outside the slot list"},
      {"unknown curve", [](fox_copy& f) { f.json = replaced(f.json, R"("curve": "stepped")", R"("curve": "wobbly")"); }, "fox.json", "unknown curve"},
      {"region missing from atlas", [](fox_copy& f) { f.atlas = replaced(f.atlas, "cvetik_col\n", "cvetik_line\n"); }, "fox.json", "no region \"cvetik_col\""},
      {"atlas missing", [](fox_copy& f) { f.atlas.clear(); }, "fox.atlas", "missing"},
      {"atlas empty", [](fox_copy& f) { f.atlas = "\n\n"; }, "fox.atlas", "no page"},
      {"atlas region without xy", [](fox_copy& f) { f.atlas = replaced(f.atlas, "  xy: 20, 0\n", ""); }, "fox.atlas", "lacks xy"},
      {"atlas bad number", [](fox_copy& f) { f.atlas = replaced(f.atlas, "xy: 20, 0", "xy: 20, zero"); }, "fox.atlas", "bad xy"},
      {"atlas page escapes its folder", [](fox_copy& f) { f.atlas = replaced(f.atlas, "fox.png", "../fox.png"); }, "fox.atlas", "unsafe page file"},
      {"region outside page", [](fox_copy& f) { f.atlas = replaced(f.atlas, "xy: 16, 16", "xy: 20, 20"); }, "fox.atlas", "outside its page"},
      {"page png missing", [](fox_copy& f) { f.atlas = replaced(f.atlas, "fox.png", "fox2.png"); }, "fox.atlas", "fox2.png"},
      {"page png damaged", [](fox_copy& f) { f.png = f.png.substr(0, 40); }, "fox.atlas", "PNG"},
      {"page not a png", [](fox_copy& f) { f.png = "GIF89a..."; }, "fox.atlas", "not a readable PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the damage from adding up.
    fox_copy f;
    c.spoil(f);
    f.write();
    // write() creates fox.atlas even from an empty string, so the file has to be removed to test a
    // missing atlas rather than an empty one.
    if (std::string(c.name) == "atlas missing") fs::remove(f.dir.path() / "fox.atlas");
    auto r = load_skeleton(f.json_path());
    // The error is read below, so a load that succeeds must stop here. This ends the whole test,
    // and later cases do not run.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message().find(c.file), std::string::npos) << r.error().message();
    // Searches the bare reason, not the full message, so text in the file's path cannot satisfy
    // the check by chance.
    EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().message();
  }
  // A missing skeleton file is an error too.
  auto r = load_skeleton(fixtures / "absent.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message().find("absent"), std::string::npos);
}
