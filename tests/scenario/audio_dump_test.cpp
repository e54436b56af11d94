// The game's audio back-ends from the command line, and the mix dump a run leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "test_support.hpp"

namespace px {
namespace {

// Reads four bytes from the highest offset down, so the lowest byte ends up last: 80 BB 00 00 in
// hex gives 0xBB80, which is 48000. The cast stops bytes above 0x7F from being sign-extended where
// char is signed. The caller makes sure that at + 3 lies inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(audio_dump, a_headless_run_writes_one_frame_of_samples_per_frame) {
  for (const char* audio : {"loopback", "none"}) {
    SCOPED_TRACE(audio);
    test::temp_dir d;
    auto out = d.path() / "out.wav";
    auto state = d.path() / "state.json";
    auto r = test::run_pixters({"--headless", "--audio", audio, "--frames", "120", "--data-dir",
                                (d.path() / "data").string(), "--audio-dump", out.string(),
                                "--dump-state", state.string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(nlohmann::json::parse(test::read_file(state))["sound"]["backend"], audio);
    std::string wav = test::read_file(out);
    // Stops here if the 44-byte header is incomplete, because the reads at offsets 24 and 40 rely
    // on it.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 24), 48000u);
    // At 48000 samples a second, 800 per frame means 60 frames a second; the product is 384000
    // bytes, so the whole file has 384044.
    EXPECT_EQ(le32(wav, 40), 120u * 800 * 2 * 2);  // 120 frames, stereo, 16-bit
    EXPECT_EQ(wav.size(), 44 + std::size_t{le32(wav, 40)});
    // No partial file may stay next to the finished dump.
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".part"));
  }
}

TEST(audio_dump, sox_reads_the_dump) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sox";
  test::temp_dir d;
  auto out = d.path() / "out.wav";
  auto r = test::run_pixters({"--headless", "--frames", "120", "--data-dir",
                              (d.path() / "data").string(), "--audio-dump", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The stat effect of sox prints to standard error, hence the redirection of stream 2 into the
  // file read below.
  std::string cmd =
      "sox '" + out.string() + "' -n stat 2>'" + (d.path() / "stat.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string stat = test::read_file(d.path() / "stat.txt");
  // 120 frames of 800 samples are 96000 per channel, two seconds at 48000.
  EXPECT_NE(stat.find("Length (seconds):      2.000000"), std::string::npos) << stat;
}

TEST(audio_dump, an_unwritable_dump_is_reported_and_fails_the_run) {
  test::temp_dir d;
  // Nothing in the test creates this folder, so the dump cannot be opened; the run must name the
  // path and exit with 1.
  auto out = d.path() / "no_such_folder" / "out.wav";
  auto r = test::run_pixters({"--headless", "--frames", "5", "--data-dir",
                              (d.path() / "data").string(), "--audio-dump", out.string()});
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write " + out.string()), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace px
