// The one reader of the save area and the asset tree: a regular file within its cap is read;
// anything else is refused at once, without blocking and without reading it.
#include "runtime/platform/bounded_read.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

TEST(bounded_read, reads_regular_files_and_refuses_every_other_kind_of_file) {
  test::temp_dir d;
  const fs::path dir = d.path();
  test::write_file(dir / "ok.json", "{\"a\": 1}");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  {
    // Two gigabytes that take no room: the size alone refuses it.
    test::write_file(dir / "sparse", "");
    fs::resize_file(dir / "sparse", std::uintmax_t(2) << 30);
  }
  test::write_file(dir / "big", std::string(2000, 'x'));
  fs::create_symlink(dir / "ok.json", dir / "link");

  EXPECT_EQ(read_bounded(dir / "ok.json", 100).bytes, "{\"a\": 1}");
  EXPECT_EQ(read_bounded(dir / "link", 100).bytes, "{\"a\": 1}") << "a link to a file is a file";
  const auto gone = read_bounded(dir / "absent", 100);
  EXPECT_TRUE(gone.missing());
  EXPECT_FALSE(gone);

  struct row {
    const char* name;
    const char* why;
  };
  for (const row& r : {row{"folder", "a directory"}, row{"fifo", "a FIFO"},
                       row{"zero", "a character device"}, row{"sparse", "more than the"},
                       row{"big", "more than the"}}) {
    const auto start = std::chrono::steady_clock::now();
    const auto f = read_bounded(dir / r.name, 1000);
    EXPECT_FALSE(f) << r.name;
    EXPECT_FALSE(f.missing()) << r.name;
    EXPECT_TRUE(f.bytes.empty()) << r.name;
    EXPECT_NE(f.why.find(r.why), std::string::npos) << r.name << ": " << f.why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << r.name;
    std::string why;
    EXPECT_LT(open_bounded(dir / r.name, 1000, why), 0) << r.name;
  }
  EXPECT_TRUE(read_bounded(dir / "big", 2000)) << "exactly the cap is allowed";
}

}  // namespace
}  // namespace px
