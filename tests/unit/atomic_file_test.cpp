#include "runtime/platform/atomic_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

std::size_t entries(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(atomic_file, replaces_only_on_commit_and_leaves_no_temporary_files) {
  test::temp_dir d;
  const fs::path file = d.path() / "setting.json";
  std::string error;
  ASSERT_TRUE(atomic_write(file, "old", error)) << error;

  {
    atomic_file f;
    ASSERT_TRUE(f.open(file, error)) << error;
    ASSERT_TRUE(f.write("new contents"));
    ASSERT_TRUE(f.write_at(0, "NEW", 3));
    EXPECT_EQ(test::read_file(file), "old");  // nothing visible before the commit
    ASSERT_TRUE(f.commit(error)) << error;
  }
  EXPECT_EQ(test::read_file(file), "NEW contents");

  {
    atomic_file f;
    ASSERT_TRUE(f.open(file, error));
    f.write("half");
  }  // dropped without a commit, as a killed writer's file would be
  EXPECT_EQ(test::read_file(file), "NEW contents");
  EXPECT_EQ(entries(d.path()), 1u);
}

TEST(atomic_file, folders_are_made_only_when_asked_and_stale_temporaries_go) {
  test::temp_dir d;
  std::string error;
  EXPECT_FALSE(atomic_write(d.path() / "a" / "x.png", "x", error, atomic_file::folder::must_exist));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(d.path() / "a"));
  ASSERT_TRUE(atomic_write(d.path() / "a" / "b" / "x.map", "x", error)) << error;

  test::write_file(d.path() / "a" / "b" / ".x.map.tmp-Ab12Cd", "left by a kill");
  test::write_file(d.path() / "a" / "b" / ".other.tmp-Ab12Cd", "not ours");
  remove_stale_temps(d.path() / "a" / "b" / "x.map");
  EXPECT_FALSE(fs::exists(d.path() / "a" / "b" / ".x.map.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(d.path() / "a" / "b" / ".other.tmp-Ab12Cd"));
}

// Every write clears what killed writers of the same file left, whoever writes it (a picture,
// the pack list, the settings), but never the temporary file of a writer still at work.
TEST(atomic_file, each_write_removes_stale_temporaries_but_not_a_live_one) {
  test::temp_dir d;
  const fs::path file = d.path() / "save_fox.png";
  std::string error;
  for (const char* left : {".save_fox.png.tmp-Ab12Cd", ".save_fox.png.tmp-zzzzzz"})
    test::write_file(d.path() / left, "a whole picture, never renamed");
  atomic_file live;
  ASSERT_TRUE(live.open(file, error)) << error;
  ASSERT_TRUE(live.write("later"));
  ASSERT_TRUE(atomic_write(file, "first", error)) << error;
  EXPECT_EQ(test::read_file(file), "first");
  EXPECT_EQ(entries(d.path()), 2u) << "the file and the live writer's temporary file";
  ASSERT_TRUE(live.commit(error)) << error;
  EXPECT_EQ(test::read_file(file), "later");
  EXPECT_EQ(entries(d.path()), 1u);
}

}  // namespace
}  // namespace px
