// The window image written as PNG by the command line and by the automation.
#include <gtest/gtest.h>

#include "runtime/gfx/image.hpp"
#include "test_support.hpp"

namespace px {
namespace {

// Runs the program headless through test::run_pixters with a temporary data directory, then reads
// the written PNG files back with gfx::load_png to check their size and a pixel. The image is
// asked for by the --screenshot option and by a script's screenshot command. Where a file is read
// back, the exit code is asserted first, so a failed run shows its own output instead of a load
// error.
TEST(screenshot, headless_run_writes_the_window_image_at_exit_and_from_a_script) {
  test::temp_dir d;
  const auto shot = d.path() / "shot.png";
  const auto mid = d.path() / "mid.png";
  const auto script = d.path() / "s.txt";
  // Frames run on both sides of the command, so mid.png comes from the middle of the run and
  // shot.png from its end.
  test::write_file(script, "frames 2\nscreenshot " + mid.string() + "\nframes 3\n");
  auto r = test::run_pixters({"--headless", "--data-dir", (d.path() / "data").string(),
                              "--script", script.string(), "--screenshot", shot.string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const auto& file : {shot, mid}) {
    gfx::rgba_image img;
    std::string error;
    ASSERT_TRUE(gfx::load_png(file.string(), img, error)) << error;
    EXPECT_EQ(img.width, 1024);
    EXPECT_EQ(img.height, 575);
    EXPECT_EQ(img.at(512, 300)[3], 255);  // the window image is opaque
  }
}

TEST(screenshot, follows_the_window_size_and_reports_an_unwritable_path) {
  test::temp_dir d;
  const auto shot = d.path() / "wide.png";
  auto r = test::run_pixters({"--headless", "--frames", "2", "--window", "1280x540",
                              "--data-dir", (d.path() / "data").string(), "--screenshot",
                              shot.string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  gfx::rgba_image img;
  std::string error;
  ASSERT_TRUE(gfx::load_png(shot.string(), img, error)) << error;
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 540);

  // The parent directories don't exist, so the write can't succeed; the run has to fail and
  // mention the screenshot in its output.
  r = test::run_pixters({"--headless", "--frames", "1", "--data-dir",
                         (d.path() / "data").string(), "--screenshot",
                         (d.path() / "no" / "such" / "dir" / "x.png").string()});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace px
