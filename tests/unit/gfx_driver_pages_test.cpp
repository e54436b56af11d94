// Letting go of code pages: the process's code is mapped again where it runs, and a picture
// still decodes and encodes the same afterwards (libpng, libdeflate and the game's own code
// come back from their files).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/gfx/driver_pages.hpp"
#include "runtime/gfx/image.hpp"

namespace px::gfx {
namespace {

long status_kib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

TEST(gfx_driver_pages, code_let_go_runs_again_from_its_files) {
  rgba_image img = make_image(64, 48, 0x3366cc, 200);
  std::vector<std::uint8_t> before, after;
  std::string error;
  ASSERT_TRUE(encode_png(img, before, error)) << error;
#ifdef __linux__
  const long file_kib = status_kib("RssFile");
  EXPECT_GT(release_start_code_pages(), 0);  // this program's own code, at least
  EXPECT_LE(status_kib("RssFile"), file_kib + 64);
#endif
  ASSERT_TRUE(encode_png(img, after, error)) << error;
  EXPECT_EQ(after, before);
  rgba_image back;
  ASSERT_TRUE(decode_png(after.data(), after.size(), back, error)) << error;
  EXPECT_EQ(back.pixels, img.pixels);
}

}  // namespace
}  // namespace px::gfx
