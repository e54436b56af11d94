// The save area: scene maps by name, and files read, written and listed only inside a root.
#include "game/core/save_area.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Exercises the save area, which joins a root folder to a store of scene maps that needs a key;
// this helper builds one with a fixed 32-byte test key. Maps are addressed by name and need both
// root and key, while plain files are addressed by path and need only the root. Failures come back
// as false, an empty result or an error text, and the tests then look at the disk to see that
// nothing was touched.
save_area keyed_area(const fs::path& root) {
  return save_area(save_paths(root), map_storage(bytes_from_hex(
      "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff")));
}

TEST(save_area, a_scene_map_round_trips_and_a_name_that_is_no_file_name_touches_nothing) {
  test::temp_dir d;
  const auto area = keyed_area(d.path());
  fs::create_directories(d.path() / "saves");
  std::string error;
  ASSERT_TRUE(area.save_map("fox", {{"0", 255}}, error)) << error;
  EXPECT_EQ(area.load_map("fox"), json({{"0", 255}}));
  EXPECT_EQ(area.map_file("fox"), d.path() / "saves" / "fox.map");

  // An empty name, a separator, a blank or dots make a name unusable, and loading, saving and the
  // picture look-up all have to agree on that.
  for (const char* bad : {"", "../fox", "saves/fox", "fo x", "..", "/etc/passwd"}) {
    SCOPED_TRACE(bad);
    std::string why;
    EXPECT_FALSE(area.load_map(bad, &why));
    EXPECT_EQ(why, "no file");
    EXPECT_FALSE(area.save_map(bad, json::object(), error));
    EXPECT_TRUE(area.picture(bad).empty());
    EXPECT_FALSE(area.has_picture(bad));
  }
  // Only the one map was written, and nothing beside the area.
  EXPECT_EQ(area.list(d.path() / "saves"), std::vector<fs::path>{d.path() / "saves" / "fox.map"});
  // Taken from the root, ../fox would have landed here.
  EXPECT_FALSE(fs::exists(d.path().parent_path() / "fox.map"));
}

TEST(save_area, files_are_read_up_to_their_cap_written_whole_and_listed_without_folders) {
  test::temp_dir d;
  const auto area = keyed_area(d.path());
  std::string error;
  // b.txt is written before a.txt, so the listing below shows that the result is sorted and not in
  // order of creation.
  ASSERT_TRUE(area.write(d.path() / "b.txt", "bee", error)) << error;
  ASSERT_TRUE(area.write(d.path() / "a.txt", "ant", error)) << error;
  fs::create_directories(d.path() / "sub");

  const auto f = area.read(d.path() / "b.txt", 16);
  ASSERT_TRUE(f) << f.why;
  EXPECT_EQ(f.bytes, "bee");
  // Three bytes against a cap of two: the read fails as a whole instead of returning the first
  // two.
  EXPECT_FALSE(area.read(d.path() / "b.txt", 2)) << "over its cap a file is not read";
  // missing() tells a file that is not there from one that is there but was refused.
  EXPECT_TRUE(area.read(d.path() / "none.txt", 16).missing());
  EXPECT_EQ(area.list(d.path()),
            (std::vector<fs::path>{d.path() / "a.txt", d.path() / "b.txt"}));
  EXPECT_TRUE(area.list(d.path() / "none").empty());
}

// What the own pictures' scan and import rely on: a thing that is no file is listed for its
// reader to name, a folder made beside its place replaces the old one whole.
TEST(save_area, lists_what_is_no_file_and_puts_a_made_folder_in_place_whole) {
  test::temp_dir d;
  // files_only gives an area on the same root without the key, so it can still read, write and
  // list but keeps no maps.
  const auto area = keyed_area(d.path()).files_only();
  EXPECT_FALSE(area.keeps_maps()) << "work that outlives its call holds no key";
  std::string error;
  ASSERT_TRUE(area.write(d.path() / "a.png", "a", error)) << error;
  // Opening a pipe for reading normally waits for a writer. There is none here, so a reader that
  // did not check first would hang the test.
  ASSERT_EQ(::mkfifo((d.path() / "pipe.png").c_str(), 0644), 0);
  fs::create_directories(d.path() / "own" / "old");
  EXPECT_EQ(area.list(d.path()), (std::vector<fs::path>{d.path() / "a.png", d.path() / "pipe.png"}));
  EXPECT_EQ(area.list(d.path(), save_area::folders::listed),
            (std::vector<fs::path>{d.path() / "a.png", d.path() / "own", d.path() / "pipe.png"}));
  EXPECT_FALSE(area.read(d.path() / "pipe.png", 16)) << "the reader refuses it without waiting";

  // write makes the folders it needs; neither x nor .x.part exists before these calls.
  ASSERT_TRUE(area.write(d.path() / "own" / "x" / "stale.txt", "old", error)) << error;
  ASSERT_TRUE(area.write(d.path() / "own" / ".x.part" / "new.txt", "new", error)) << error;
  ASSERT_TRUE(area.put_folder(d.path() / "own" / ".x.part", d.path() / "own" / "x", error)) << error;
  // stale.txt is gone, so the made folder replaced the old one and was not merged into it.
  EXPECT_EQ(area.list(d.path() / "own" / "x"), std::vector<fs::path>{d.path() / "own" / "x" / "new.txt"});
  EXPECT_FALSE(fs::exists(d.path() / "own" / ".x.part"));
  // A source folder that does not exist fails with an error text and leaves no y behind to be
  // taken for a result.
  EXPECT_FALSE(area.put_folder(d.path() / "own" / ".gone.part", d.path() / "own" / "y", error));
  EXPECT_FALSE(error.empty());

  EXPECT_TRUE(area.remove_folder(d.path() / "own" / "old"));
  EXPECT_TRUE(area.remove(d.path() / "a.png"));
  EXPECT_FALSE(area.remove(d.path() / "a.png")) << "not there any more";
  EXPECT_EQ(area.list(d.path(), save_area::folders::listed),
            (std::vector<fs::path>{d.path() / "own", d.path() / "pipe.png"}));
}

TEST(save_area, without_a_root_or_a_key_nothing_is_kept) {
  test::temp_dir d;
  save_area none;
  EXPECT_FALSE(none.usable());
  EXPECT_FALSE(none.keeps_maps());
  std::string error;
  EXPECT_FALSE(none.save_map("fox", {{"0", 1}}, error));
  EXPECT_FALSE(none.write(d.path() / "x.txt", "x", error)) << "no root: not even a given path";
  EXPECT_FALSE(fs::exists(d.path() / "x.txt"));
  EXPECT_TRUE(none.read(d.path() / "x.txt", 16).missing());
  EXPECT_TRUE(none.list(d.path()).empty());
  // A working area writes the file first, so the refusals below come from the missing root and not
  // from a missing file.
  ASSERT_TRUE(keyed_area(d.path()).write(d.path() / "y.txt", "y", error)) << error;
  EXPECT_FALSE(none.remove(d.path() / "y.txt"));
  EXPECT_FALSE(none.remove_folder(d.path()));
  EXPECT_TRUE(fs::exists(d.path() / "y.txt"));

  // A root without a valid key keeps files but no maps.
  save_area unkeyed(save_paths(d.path()), map_storage({}));
  // usable() asks only for a root; keeps_maps() asks for a key as well.
  EXPECT_TRUE(unkeyed.usable());
  EXPECT_FALSE(unkeyed.keeps_maps());
  // The folder is made beforehand so that its absence cannot be why the save fails.
  fs::create_directories(d.path() / "saves");
  EXPECT_FALSE(unkeyed.save_map("fox", {{"0", 1}}, error));
  EXPECT_FALSE(fs::exists(d.path() / "saves" / "fox.map"));

  // Closing forgets both.
  auto area = keyed_area(d.path());
  area.close();
  EXPECT_FALSE(area.usable());
  EXPECT_FALSE(area.keeps_maps());
}

}  // namespace
}  // namespace px
