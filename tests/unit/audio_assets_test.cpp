// The generated sounds, voice lines and language packs, as the game and the pack service
// will read them.
#include <archive.h>
#include <archive_entry.h>
#include <ebur128.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cmath>
#include <cstdio>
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
      cue::intro_idle_3, cue::intro_idle_4, cue::pixter_search, cue::pixter_search_idle, cue::own_cheer};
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
    "coloring_pixter_appear", "pixter_tap", "color_open", "beach_end", "other_1",
    "goodbye", "own_alive"};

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
  // A repeated animation plays its keys "repeat" times in a row.
  return j.value("/animations"_json_pointer / animation / "duration", 0.0) *
         j.value("/animations"_json_pointer / animation / "repeat", 1);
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

// Loudness targets (LUFS) and how far a file may land from its own.
constexpr double voice_lufs = -18, effect_lufs = -20, music_lufs = -26, tolerance_lu = 1.5;

struct level_facts {
  double lufs = -200, peak_db = -200, lead_in = 0, trailing = 0;
  int rate = 0;
};

// EBU R128 integrated loudness of the decoded file; a sound shorter than one 400 ms block is
// measured in one block. Lead-in and trailing silence end where the sound passes -45 dBFS.
bool measure(std::FILE* file, level_facts& f) {
  if (!file) return false;
  std::string error;
  auto d = sound::ogg_decoder::open(file, error);
  sound::decoded_sound pcm;
  if (!d || !sound::decode_all(*d, pcm, error)) return false;
  f.rate = pcm.rate;
  const auto ch = static_cast<std::size_t>(pcm.channels);
  std::vector<float> x(pcm.samples.begin(), pcm.samples.end());
  for (float& v : x) v /= 32768.0f;
  const std::size_t frames = pcm.frames(), block = static_cast<std::size_t>(pcm.rate) * 4 / 10;
  const float loud = std::pow(10.0f, -45.0f / 20.0f);
  std::size_t first = frames, last = 0;
  float peak = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    peak = std::max(peak, std::fabs(x[i]));
    if (std::fabs(x[i]) >= loud) {
      first = std::min(first, i / ch);
      last = i / ch + 1;
    }
  }
  f.peak_db = 20 * std::log10(std::max(peak, 1e-9f));
  f.lead_in = static_cast<double>(first) / pcm.rate;
  f.trailing = static_cast<double>(frames - std::min(last, frames)) / pcm.rate;
  if (frames < block) x.resize(block * ch, 0.0f);
  ebur128_state* st =
      ebur128_init(static_cast<unsigned>(ch), static_cast<unsigned long>(pcm.rate), EBUR128_MODE_I);
  ebur128_add_frames_float(st, x.data(), x.size() / ch);
  ebur128_loudness_global(st, &f.lufs);
  ebur128_destroy(&st);
  return true;
}

// Every voice line of the built tree and of every pack, every effect and music track: each on
// its target within the tolerance, none clipping, the lines with short pauses around them and
// the English ones spoken by Festival's HTS voice (32 kHz; espeak-ng speaks at 22.05 kHz).
TEST(audio_assets, every_sound_lands_on_its_loudness_target_and_lines_start_promptly) {
  struct kind_totals {
    double sum = 0;
    int count = 0;
  } voice_total, music_total;
  auto check_line = [&](const std::string& what, std::FILE* file, int want_rate) {
    level_facts f;
    ASSERT_TRUE(measure(file, f)) << what;
    EXPECT_NEAR(f.lufs, voice_lufs, tolerance_lu) << what;
    EXPECT_LT(f.peak_db, -1.0) << what;
    EXPECT_LT(f.lead_in, 0.150) << what;
    EXPECT_LT(f.trailing, 0.300) << what;
    if (want_rate) {
      EXPECT_EQ(f.rate, want_rate) << what;
    }
    voice_total.sum += f.lufs;
    ++voice_total.count;
  };
  for (const char* line : voice_lines) {
    fs::path file = assets / "en" / (std::string(line) + ".ogg");
    check_line(file.string(), std::fopen(file.c_str(), "rb"), 32000);
  }
  for (const auto& entry : fs::directory_iterator(assets / "packs")) {
    if (entry.path().extension() != ".gz") continue;
    std::string bytes = test::read_file(entry.path());
    struct archive* a = archive_read_new();
    archive_read_support_format_tar(a);
    archive_read_support_filter_gzip(a);
    ASSERT_EQ(archive_read_open_memory(a, bytes.data(), bytes.size()), ARCHIVE_OK);
    struct archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
      std::string data(static_cast<std::size_t>(archive_entry_size(e)), '\0');
      ASSERT_EQ(archive_read_data(a, data.data(), data.size()),
                static_cast<la_ssize_t>(data.size()));
      check_line(archive_entry_pathname(e), fmemopen(data.data(), data.size(), "rb"), 0);
    }
    archive_read_free(a);
  }
  for (const auto& name : game_sound_names()) {
    fs::path file = assets / "sounds" / (name + ".ogg");
    level_facts f;
    ASSERT_TRUE(measure(std::fopen(file.c_str(), "rb"), f)) << name;
    const bool music = name.starts_with("msc_");
    EXPECT_NEAR(f.lufs, music ? music_lufs : effect_lufs, tolerance_lu) << name;
    EXPECT_LT(f.peak_db, -1.0) << name;
    if (music) {
      music_total.sum += f.lufs;
      ++music_total.count;
    }
  }
  EXPECT_EQ(voice_total.count, 22 * static_cast<int>(std::size(voice_lines)));
  ASSERT_GT(music_total.count, 0);
  // The voice stays clearly above the music even before the game halves the music under it.
  EXPECT_GE(voice_total.sum / voice_total.count - music_total.sum / music_total.count, 6.0);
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
