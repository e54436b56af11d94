// The generated sounds, voice lines and language packs, as the game and the pack service
// will read them.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/content/catalogue.hpp"
#include "runtime/sound/ogg_decoder.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

const fs::path assets = fs::path(PIXTERS_BUILD_DIR) / "assets";

struct decoded {
  bool ok = false;
  double seconds = 0, peak = 0, rms = 0;
};

// Decoded by the game's own sound runtime, so a file that passes here is one the game plays.
decoded decode(const fs::path& file) {
  decoded d;
  sound::decoded_sound pcm;
  std::string error;
  if (!sound::decode_file(file.string(), pcm, error)) return d;
  double sum = 0;
  for (std::int16_t v : pcm.samples) {
    double x = v / 32768.0;
    d.peak = std::max(d.peak, std::fabs(x));
    sum += x * x;
  }
  d.seconds = static_cast<double>(pcm.frames()) / pcm.rate;
  d.rms = pcm.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.samples.size()));
  d.ok = true;
  return d;
}

std::vector<std::string> game_sound_names() {
  std::vector<std::string> names = {
      "snd_startup", "snd_click", "snd_click_alt", "snd_tick", "msc_menu", "msc_play",
      "msc_pixters", cue::paint_fill, cue::paint_pick, cue::paint_clear, cue::paint_clear_long,
      cue::pixters_action, cue::pixters_action_2, cue::intro_idle_1, cue::intro_idle_2,
      cue::intro_idle_3, cue::intro_idle_4, cue::pixter_search, cue::pixter_search_idle};
  for (int i = 0; i < 4; ++i) names.push_back("anim_scene_pixters_idle_" + std::to_string(i));
  for (const auto& name : alive_col_list()) {
    if (is_story(name)) {
      for (int p = 0; p < scenarios_get_count(name); ++p)
        names.push_back("snd_" + name + "_" + std::to_string(p));
    } else {
      names.push_back("snd_start_" + name);
      names.push_back("snd_idle_" + name);
    }
  }
  return names;
}

// Every line the game asks for.
const char* const voice_lines[] = {
    "parent_corner", "coloring_comeback_1", "coloring_comeback_2", "coloring_comeback_3",
    "coloring_hello_1", "coloring_hello_2", "coloring_cvetiki_intro_4", "coloring_sc_0_0",
    "coloring_sc_1_0", "coloring_info", "coloring_blocked_color_2", "coloring_pixter_hide",
    "coloring_blocked_color_1", "coloring_find_pixters", "coloring_sc_1", "coloring_sc_locked_1",
    "coloring_cvetiki_intro_1", "coloring_cvetiki_intro_2", "coloring_cvetiki_intro_3",
    "coloring_pixter_appear", "pixter_tap", "color_open", "beach_end", "other_1"};

const double max_peak = std::pow(10.0, -1.0 / 20.0);  // -1 dBFS

TEST(audio_assets, every_sound_the_game_plays_decodes_audibly_without_clipping) {
  for (const auto& name : game_sound_names()) {
    auto d = decode(assets / "sounds" / (name + ".ogg"));
    ASSERT_TRUE(d.ok) << name;
    EXPECT_GT(d.rms, 0.005) << name;
    EXPECT_LT(d.peak, max_peak) << name;
  }
  for (const char* track : {"msc_menu", "msc_play", "msc_pixters"}) {
    auto d = decode(assets / "sounds" / (std::string(track) + ".ogg"));
    EXPECT_GE(d.seconds, 30.0) << track;
    EXPECT_LE(d.seconds, 60.0) << track;
  }
}

double animation_seconds(const fs::path& rig, const char* animation) {
  auto j = nlohmann::json::parse(test::read_file(rig), nullptr, false);
  if (j.is_discarded()) return 0;
  return j.value("/animations"_json_pointer / animation / "duration", 0.0);
}

TEST(audio_assets, scene_sounds_last_as_long_as_their_animations) {
  int checked = 0;
  for (const auto& name : alive_col_list()) {
    if (is_story(name)) continue;
    fs::path rig = fs::path(PIXTERS_SOURCE_DIR) / "art" / "scenes" / (name + ".rig.json");
    if (!fs::exists(rig)) continue;  // a scene without art yet gets a default length
    for (const char* anim : {"start", "idle"}) {
      double want = animation_seconds(rig, anim);
      auto d = decode(assets / "sounds" / ("snd_" + std::string(anim) + "_" + name + ".ogg"));
      EXPECT_NEAR(d.seconds, want, 0.2) << name << " " << anim;
      ++checked;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no scene art yet";
}

TEST(audio_assets, english_lines_are_built_in_and_every_pack_matches_its_index) {
  for (const char* line : voice_lines) {
    auto d = decode(assets / "en" / (std::string(line) + ".ogg"));
    ASSERT_TRUE(d.ok) << line;
    EXPECT_GT(d.rms, 0.005) << line;
    EXPECT_LT(d.peak, max_peak) << line;
  }
  auto index = nlohmann::json::parse(test::read_file(assets / "packs" / "index.json"));
  std::set<std::string> codes;
  ASSERT_EQ(sodium_init() >= 0, true);
  for (const auto& pack : index["packs"]) {
    std::string code = pack["code"];
    codes.insert(code);
    fs::path archive = assets / "packs" / pack["archive"].get<std::string>();
    std::string bytes = test::read_file(archive);
    EXPECT_EQ(bytes.size(), pack["size"].get<std::size_t>()) << code;
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    EXPECT_EQ(hex, pack["sha256"].get<std::string>()) << code;

    std::set<std::string> entries;
    struct archive* a = archive_read_new();
    archive_read_support_format_tar(a);
    archive_read_support_filter_gzip(a);
    ASSERT_EQ(archive_read_open_memory(a, bytes.data(), bytes.size()), ARCHIVE_OK);
    struct archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
      EXPECT_EQ(archive_entry_filetype(e), AE_IFREG);
      entries.insert(archive_entry_pathname(e));
    }
    archive_read_free(a);
    for (const char* line : voice_lines) {
      EXPECT_TRUE(entries.count(code + "/" + line + ".ogg")) << code << " " << line;
    }
    EXPECT_EQ(entries.size(), std::size(voice_lines)) << code;
  }
  EXPECT_EQ(codes.size(), 21u);
  EXPECT_FALSE(codes.count("en"));
}

TEST(audio_assets, every_line_has_a_text_in_each_language_and_the_english_one_is_documented) {
  auto j = nlohmann::json::parse(
      test::read_file(fs::path(PIXTERS_SOURCE_DIR) / "art" / "voice" / "lines.json"));
  std::string doc = test::read_file(fs::path(PIXTERS_SOURCE_DIR) / "docs" / "voice-lines.md");
  for (const char* line : voice_lines) {
    ASSERT_TRUE(j["lines"].contains(line)) << line;
    EXPECT_EQ(j["lines"][line].size(), 22u) << line;
    std::string english = j["lines"][line]["en"];
    EXPECT_NE(doc.find("`" + std::string(line) + "` |"), std::string::npos) << line;
    EXPECT_NE(doc.find(english), std::string::npos) << line;
  }
}

// A second build into a fresh folder gives the same bytes as the tree the build made, even when
// it runs as on a machine that has never made a sound: an empty home, no runtime folder and no
// sound server named (where the first voice line once came out different).
TEST(audio_assets, two_builds_give_identical_bytes) {
  test::temp_dir d;
  fs::path out = d.path() / "assets";
  fs::path home = d.path() / "home";
  fs::create_directories(home);
  std::string cmd_tool = fs::path(PIXTERS_BUILD_DIR) / "tools" / "assetgen" / "assetgen";
  int rc = std::system(("env -u XDG_RUNTIME_DIR -u PULSE_SERVER HOME=" + home.string() + " " +
                        cmd_tool + " --src " PIXTERS_SOURCE_DIR " --out " + out.string() +
                        " --only audio -j 2 > /dev/null")
                           .c_str());
  ASSERT_EQ(rc, 0);
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), out);
    ASSERT_TRUE(fs::exists(assets / rel)) << rel;
    EXPECT_EQ(test::read_file(entry.path()), test::read_file(assets / rel)) << rel;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace px
