// Sound on the loopback device: lengths, positions, fades, groups, pausing, the mix dump,
// damaged files and the sharing of sources.
#include "runtime/sound/sound_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ogg_fixture.hpp"
#include "runtime/entity/log.hpp"
#include "test_support.hpp"

namespace px {
namespace {

using sound::backend;
using sound::sound_system;

// Length of one game frame in seconds: after k calls of frame() a sound that started at 0 should
// stand at k * frame_s, so 30 frames make 0.5 s.
constexpr double frame_s = 1.0 / 60.0;

// Lines the log receives while the object lives.
struct log_capture {
  // The sink keeps a pointer to this object, so the object must stay where it was built; a copy
  // would not receive lines.
  log_capture() {
    set_log_quiet(true);
    id = add_log_sink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The destructor body runs before the members are destroyed, so the sink is gone before the
  // vector it writes to.
  ~log_capture() {
    remove_log_sink(id);
    set_log_quiet(false);
  }
  // Counts lines that contain the text, not occurrences: a line holding it twice counts once.
  int count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  int id;
  std::vector<std::string> lines;
};

// The samples are interleaved by channel, so a stereo game frame is 800 * 2 = 1600 values and
// frame i starts at i * 1600.
struct wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
  // RMS of game frame i (800 sample frames), 0..1 of full scale.
  double frame_rms(std::size_t i) const {
    const std::size_t n = sound::samples_per_frame * static_cast<std::size_t>(channels);
    double sum = 0;
    // Samples past the end add nothing while the divisor stays a whole frame, so a frame beyond
    // the end reads as 0.
    for (std::size_t k = i * n; k < (i + 1) * n && k < samples.size(); ++k) {
      double v = samples[k] / 32768.0;
      sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(n));
  }
  // Whole game frames only: the integer division drops a partly filled last one.
  std::size_t frames() const {
    return samples.size() / static_cast<std::size_t>(channels * sound::samples_per_frame);
  }
};

// Takes the highest byte first and shifts it up, so 24 00 00 00 (hex) reads as 36. The cast to
// unsigned char keeps bytes of 0x80 and above from being sign-extended. The caller makes sure that
// at + 3 is inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

wav read_wav(const std::filesystem::path& p) {
  std::string s = test::read_file(p);
  wav w;
  // The size test comes first because the reads below go as far as byte 43.
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0) {
    ADD_FAILURE() << p << " is not a WAV file";
    return w;
  }
  // The channel count is a 16-bit field; the mask drops the neighbouring field that le32 reads
  // along with it. The bit depth below is cut the same way.
  w.channels = static_cast<int>(le32(s, 22) & 0xFFFF);
  w.rate = static_cast<int>(le32(s, 24));
  w.bits = static_cast<int>(le32(s, 34) & 0xFFFF);
  std::uint32_t data = le32(s, 40);
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
  // sample data.
  EXPECT_EQ(le32(s, 4), 36 + data);
  EXPECT_EQ(s.size(), 44 + static_cast<std::size_t>(data));
  // Two bytes make one sample, so 20 stereo frames are 64000 bytes and 32000 samples. Copying the
  // bytes straight in relies on a little-endian machine.
  w.samples.resize(data / 2);
  std::memcpy(w.samples.data(), s.data() + 44, w.samples.size() * 2);
  return w;
}

// Each test gets a fresh folder with two tones under sounds/, which play() finds by bare name, and
// one under voice/, which open_stream() takes by full path. Time passes for the system through
// frame(), so the expected positions are exact counts and not wall-clock guesses.
class sound_loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_tone_ogg(dir.path() / "sounds" / "tone_1s.ogg", 1.0);
    test::write_tone_ogg(dir.path() / "sounds" / "blip.ogg", 0.25, 1, 48000, 660.0);
    test::write_tone_ogg(dir.path() / "voice" / "line.ogg", 0.5, 1, 48000, 330.0);
  }

  // Takes the options by value and overwrites the backend and the assets folder, whatever the
  // caller set; dump path, voice limit and streaming threshold pass through. A failure is recorded
  // here and gives null, so callers assert before using the result.
  std::unique_ptr<sound_system> open(sound::sound_options o = {}) {
    o.kind = backend::loopback;
    o.assets_dir = dir.str();
    std::string error;
    auto s = sound::make_openal_sound_system(o, error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  std::string dump_path() const { return (dir.path() / "mix.wav").string(); }
  static void run(sound_system& s, int frames) {
    for (int i = 0; i < frames; ++i) s.frame();
  }

  test::temp_dir dir;
};

TEST_F(sound_loopback, a_one_second_sound_plays_for_sixty_frames) {
  auto s = open();
  ASSERT_TRUE(s);
  auto h = s->play("tone_1s");
  ASSERT_TRUE(h);
  run(*s, 30);
  EXPECT_NEAR(s->position(h), 0.5, 1e-6);
  // 59 frames are 0.983 s, still inside the sound; the 60th reaches its end, and from then on the
  // finished handle reports position 0.
  run(*s, 29);
  EXPECT_TRUE(s->is_playing(h));
  EXPECT_TRUE(s->is_playing("tone_1s"));
  run(*s, 1);
  EXPECT_FALSE(s->is_playing(h));
  EXPECT_FALSE(s->is_playing("tone_1s"));
  EXPECT_EQ(s->position(h), 0.0);
}

// Short sounds are decoded whole; long ones (music) are decoded as they play: both loop.
TEST_F(sound_loopback, a_looping_sound_keeps_playing_until_stopped) {
  // The sound lasts 0.25 s: a threshold of 10 s has it decoded whole, one of 0.1 s has it decoded
  // as it plays.
  for (double stream_above : {10.0, 0.1}) {
    SCOPED_TRACE(stream_above);
    sound::sound_options o;
    o.stream_assets_longer_than = stream_above;
    auto s = open(o);
    ASSERT_TRUE(s);
    auto h = s->play("blip", true);
    ASSERT_TRUE(h);
    run(*s, 100);  // 1.667 s: six and a half times round the 0.25 s sound
    EXPECT_TRUE(s->is_playing(h));
    // 100 frames are 1.667 s; less six loops of 0.25 s that leaves 0.167 s.
    EXPECT_NEAR(s->position(h), std::fmod(100 * frame_s, 0.25), 1e-6);
    s->stop("blip");
    EXPECT_FALSE(s->is_playing(h));
    // The stop already counted before this frame; one more shows that the looping sound does not
    // come back.
    run(*s, 1);
    EXPECT_FALSE(s->is_playing(h));
  }
}

// A long track decoded as it plays goes through many queued chunks and round its loop point:
// the mix must be the very samples of the same track decoded whole, with no gap or repeat.
TEST_F(sound_loopback, a_streamed_track_mixes_sample_for_sample_as_one_decoded_whole) {
  test::write_tone_ogg(dir.path() / "sounds" / "msc_long.ogg", 2.3, 2, 48000, 220.0);
  std::vector<std::int16_t> mixes[2];
  for (int streamed = 0; streamed < 2; ++streamed) {
    SCOPED_TRACE(streamed);
    sound::sound_options o;
    // The track's 2.3 s lie between the two thresholds, so pass 0 decodes it whole and pass 1
    // streams it.
    o.stream_assets_longer_than = streamed ? 1.0 : 10.0;
    o.dump_path = (dir.path() / ("mix" + std::to_string(streamed) + ".wav")).string();
    auto s = open(o);
    ASSERT_TRUE(s);
    auto h = s->play("msc_long", true, 1);
    ASSERT_TRUE(h);
    // 400 frames are 6.667 s: two loops of 2.3 s and 2.067 s of the third.
    for (int k = 1; k <= 400; ++k) {  // 6.7 s: twice round the loop
      s->frame();
      ASSERT_NEAR(s->position(h), std::fmod(k * frame_s, 2.3), 1e-4) << "frame " << k;
    }
    std::string error;
    ASSERT_TRUE(s->finish_dump(error)) << error;
    wav w = read_wav(o.dump_path);
    ASSERT_EQ(w.frames(), 400u);
    // Two mixes with the same gap would still compare equal, so every frame is also checked for
    // sound.
    for (std::size_t i = 0; i < w.frames(); ++i) ASSERT_GT(w.frame_rms(i), 0.1) << i;
    mixes[streamed] = std::move(w.samples);
  }
  // Compares the length and all 400 * 800 * 2 = 640000 samples, with no tolerance.
  EXPECT_TRUE(mixes[0] == mixes[1]);
}

TEST_F(sound_loopback, a_stream_advances_one_frame_of_time_per_frame_and_plays_once) {
  auto s = open();
  ASSERT_TRUE(s);
  auto st = s->open_stream((dir.path() / "voice" / "line.ogg").string());
  ASSERT_TRUE(st);
  auto h = s->play_stream(st);
  ASSERT_TRUE(h);
  EXPECT_EQ(s->position(h), 0.0);
  // Stops at 29 because the 30th frame ends the half-second stream and its position falls back to
  // 0.
  for (int k = 1; k < 30; ++k) {
    s->frame();
    ASSERT_NEAR(s->position(h), k * frame_s, 1e-6) << "frame " << k;
  }
  s->frame();  // 30 frames = the whole half second
  EXPECT_FALSE(s->is_playing(h));
  EXPECT_EQ(s->position(h), 0.0);

  // Played again it starts over; destroying it silences it.
  auto again = s->play_stream(st);
  ASSERT_TRUE(again);
  run(*s, 6);
  EXPECT_NEAR(s->position(again), 0.1, 1e-6);
  // Ends the playing handle and makes the stream handle stale: a later play_stream on it gives an
  // empty handle.
  s->destroy_stream(st);
  EXPECT_FALSE(s->is_playing(again));
  EXPECT_FALSE(s->play_stream(st));
}

TEST_F(sound_loopback, fades_are_counted_in_frames) {
  sound::sound_options o;
  o.dump_path = dump_path();
  auto s = open(o);
  ASSERT_TRUE(s);
  auto h = s->play("tone_1s", true);
  run(*s, 5);
  // 1500 ms are 90 frames. The gain starts to move with the next frame, so it still reads 1 here,
  // 0.5 after 45 frames and 0 after 90.
  s->set_gain(h, 0.0, 1500);
  EXPECT_EQ(s->gain(h), 1.0);
  run(*s, 45);
  EXPECT_NEAR(s->gain(h), 0.5, 1e-9);
  run(*s, 45);
  EXPECT_EQ(s->gain(h), 0.0);
  EXPECT_TRUE(s->is_playing(h));  // a faded-out sound goes on playing silently

  s->set_group_gain(0.0, 30);  // 30 ms: gone on the second frame
  s->frame();
  EXPECT_GT(s->group_gain(), 0.0);
  s->frame();
  EXPECT_EQ(s->group_gain(), 0.0);
  // Without a duration the gain changes at once, with no frame needed.
  s->set_group_gain(1.0);
  EXPECT_EQ(s->group_gain(), 1.0);

  std::string error;
  ASSERT_TRUE(s->finish_dump(error)) << error;
  wav w = read_wav(dump_path());
  // Frame 3 lies before the fade, which begins at frame 5, and gives the full level to compare
  // with.
  double full = w.frame_rms(3);
  ASSERT_GT(full, 0.1);
  EXPECT_NEAR(w.frame_rms(5 + 44), full * 0.5, full * 0.03);  // the 45th frame of the fade
  // Frame 95 is the first after the 90 frames of the fade. The group gain is still above 0 there,
  // so the silence comes from the sound's own gain.
  EXPECT_EQ(w.frame_rms(5 + 90), 0.0);
}

TEST_F(sound_loopback, the_group_gain_scales_every_built_in_sound_but_not_streams) {
  sound::sound_options o;
  o.dump_path = dump_path();
  auto s = open(o);
  ASSERT_TRUE(s);
  auto a = s->play("tone_1s", true);
  auto b = s->play("blip", true);
  run(*s, 4);  // frames 0..3: full
  s->set_group_gain(0.5);
  run(*s, 4);  // 4..7: half
  s->set_group_gain(0.0);
  run(*s, 4);                  // 8..11: silent
  EXPECT_EQ(s->gain(a), 1.0);  // the sounds' own gains are untouched
  EXPECT_EQ(s->gain(b), 1.0);
  // The group gain is still 0 from here on, so whatever the dump holds in frames 12 to 15 can only
  // be the stream.
  auto st = s->open_stream((dir.path() / "voice" / "line.ogg").string());
  s->play_stream(st);
  run(*s, 4);  // 12..15: the stream alone
  std::string error;
  ASSERT_TRUE(s->finish_dump(error)) << error;
  wav w = read_wav(dump_path());
  double full = w.frame_rms(2);
  ASSERT_GT(full, 0.1);
  // Each frame read here lies inside its stretch of four and not at the edge where the gain was
  // changed.
  EXPECT_NEAR(w.frame_rms(6), full * 0.5, full * 0.03);
  EXPECT_EQ(w.frame_rms(10), 0.0);
  EXPECT_GT(w.frame_rms(14), 0.1);
}

TEST_F(sound_loopback, pause_all_holds_every_sound_and_resume_all_restarts_them) {
  sound::sound_options o;
  o.dump_path = dump_path();
  auto s = open(o);
  ASSERT_TRUE(s);
  auto a = s->play("tone_1s");
  auto st = s->open_stream((dir.path() / "voice" / "line.ogg").string());
  auto v = s->play_stream(st);
  auto b = s->play("blip", true);
  // Sets up two kinds of pause on one sound: its own, and the one pause_all adds. Only its own
  // resume may end the first.
  s->pause(b);  // paused on its own before everything is
  run(*s, 6);
  s->pause_all();
  run(*s, 60);  // longer than the stream: held, it does not end
  EXPECT_TRUE(s->is_playing(a));
  EXPECT_TRUE(s->is_playing(v));
  EXPECT_NEAR(s->position(a), 0.1, 1e-6);
  EXPECT_NEAR(s->position(v), 0.1, 1e-6);
  EXPECT_EQ(s->position(b), 0.0);
  nlohmann::json state;
  s->describe(state);  // what a script's dump shows
  EXPECT_EQ(state["backend"], "loopback");
  // The list follows the order of starting: the sound, the stream, the looping sound. A sound is
  // described by its name, a stream by its path.
  ASSERT_EQ(state["playing"].size(), 3u);
  EXPECT_EQ(state["playing"][0]["name"], "tone_1s");
  EXPECT_EQ(state["playing"][1]["stream"], (dir.path() / "voice" / "line.ogg").string());
  EXPECT_EQ(state["playing"][2]["loop"], true);
  for (auto& p : state["playing"]) EXPECT_EQ(p["paused"], true);

  s->resume_all();
  run(*s, 6);
  // 6 frames before the pause and 6 after make 0.2 s; the 60 held frames count for nothing.
  EXPECT_NEAR(s->position(a), 0.2, 1e-6);
  EXPECT_NEAR(s->position(v), 0.2, 1e-6);
  EXPECT_EQ(s->position(b), 0.0);  // still paused by itself
  s->resume(b);
  run(*s, 6);
  EXPECT_NEAR(s->position(b), 0.1, 1e-6);

  std::string error;
  ASSERT_TRUE(s->finish_dump(error)) << error;
  wav w = read_wav(dump_path());
  EXPECT_GT(w.frame_rms(3), 0.1);
  // The dump goes on while everything is held: frames 0 to 5 sound, 6 to 65 are silent and 66
  // onwards sound again.
  EXPECT_EQ(w.frame_rms(30), 0.0);
  EXPECT_GT(w.frame_rms(70), 0.1);
}

TEST_F(sound_loopback, the_dump_holds_the_mix_while_a_sound_plays_and_silence_after_stop) {
  sound::sound_options o;
  o.dump_path = dump_path();
  auto s = open(o);
  ASSERT_TRUE(s);
  auto h = s->play("blip", true);
  run(*s, 10);
  s->stop(h);
  run(*s, 10);
  EXPECT_FALSE(std::filesystem::exists(dump_path()));  // written at the end, not before
  std::string error;
  ASSERT_TRUE(s->finish_dump(error)) << error;
  ASSERT_TRUE(s->finish_dump(error));  // a second call changes nothing
  EXPECT_FALSE(std::filesystem::exists(dump_path() + ".part"));
  wav w = read_wav(dump_path());
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.rate, 48000);
  EXPECT_EQ(w.bits, 16);
  // One dump frame for each call of frame(): 10 with the sound and 10 after the stop.
  ASSERT_EQ(w.frames(), 20u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_GT(w.frame_rms(i), 0.1) << i;
  // Exactly 0: the stopped sound leaves no tail in the next frame.
  for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(w.frame_rms(i), 0.0) << i;
}

TEST_F(sound_loopback, damaged_files_are_refused_and_logged_once) {
  std::string good = test::read_file(dir.path() / "sounds" / "blip.ogg");
  std::string flipped = good;
  // XOR with a value other than 0 changes every byte it touches, and the size test keeps the loop
  // inside a short file.
  for (std::size_t i = 30; i < 200 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;
  struct row {
    const char* name;
    std::string bytes;
  };
  const row rows[] = {
      {"snd_empty", ""},
      {"snd_garbage", std::string(4096, '\x7f')},
      {"snd_cut_header", good.substr(0, 120)},
      {"snd_cut_end", good.substr(0, good.size() * 9 / 10)},  // a download cut short
      {"snd_bad_header", flipped},
      {"snd_wave", "RIFF\x24\x00\x00\x00WAVEfmt " + std::string(64, '\0')},
  };
  // Declared before the system, so it is destroyed after it and still receives what the system
  // logs while closing.
  log_capture log;
  auto s = open();
  ASSERT_TRUE(s);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto path = dir.path() / "sounds" / (std::string(r.name) + ".ogg");
    test::write_file(path, r.bytes);
    EXPECT_FALSE(s->play(r.name));
    EXPECT_FALSE(s->play(r.name, true, 100));
    // Two failed plays, even with different arguments, give one line. This is counted before
    // open_stream, whose path contains the same text.
    EXPECT_EQ(log.count(std::string("sounds/") + r.name + ".ogg"), 1);
    EXPECT_FALSE(s->open_stream(path.string()));
  }
  run(*s, 2);
  auto h = s->play("blip");  // the system goes on working
  run(*s, 2);
  EXPECT_TRUE(s->is_playing(h));
}

TEST_F(sound_loopback, a_missing_or_bad_name_plays_nothing_and_says_so_once) {
  log_capture log;
  auto s = open();
  ASSERT_TRUE(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(s->play("snd_nothing_here"));
    // From the sounds folder this path leads to a file that exists, so it must be refused for its
    // form and not for a missing file.
    EXPECT_FALSE(s->play("../sounds/blip"));
    EXPECT_FALSE(s->play(""));
  }
  EXPECT_EQ(log.count("no asset sounds/snd_nothing_here.ogg"), 1);
  EXPECT_EQ(log.count("\"../sounds/blip\" is not a sound name"), 1);
  EXPECT_FALSE(s->open_stream((dir.path() / "voice" / "absent.ogg").string()));
  EXPECT_EQ(log.count("absent.ogg"), 1);
  // Calls on handles that never were do nothing.
  sound::sound_handle none;
  // A default-made handle refers to nothing; stopping or fading it must be harmless, and the
  // queries answer false and 0.
  s->stop(none);
  s->set_gain(none, 0.5, 100);
  EXPECT_FALSE(s->is_playing(none));
  EXPECT_EQ(s->position(none), 0.0);
  EXPECT_FALSE(s->play_stream(sound::stream_handle{}));
}

TEST_F(sound_loopback, with_every_source_busy_the_lowest_priority_gives_way) {
  sound::sound_options o;
  // Two sources are enough to force a choice each time a third sound is asked for.
  o.max_voices = 2;
  auto s = open(o);
  ASSERT_TRUE(s);
  auto a = s->play("blip", true, 5);
  auto b = s->play("blip", true, 1);
  auto c = s->play("blip", true, 3);  // takes b's source
  EXPECT_TRUE(s->is_playing(a));
  EXPECT_FALSE(s->is_playing(b));
  ASSERT_TRUE(c);
  // The lowest playing priority is now 3, and a newcomer must at least equal it to take a source.
  EXPECT_FALSE(s->play("blip", true, 2));  // lower than both: refused
  auto d = s->play("blip", true, 3);       // equal to the lowest: the older one goes
  ASSERT_TRUE(d);
  EXPECT_FALSE(s->is_playing(c));
  auto st = s->open_stream((dir.path() / "voice" / "line.ogg").string());
  // Priority 4 beats the 3 of d but not the 5 of a, so d gives way.
  auto v = s->play_stream(st, 4);  // streams share the sources
  ASSERT_TRUE(v);
  EXPECT_FALSE(s->is_playing(d));
  EXPECT_TRUE(s->is_playing(a));
  run(*s, 3);
  EXPECT_NEAR(s->position(v), 3 * frame_s, 1e-6);
}

TEST(sound_none, every_call_succeeds_and_nothing_sounds) {
  test::temp_dir dir;
  test::write_tone_ogg(dir.path() / "sounds" / "blip.ogg", 0.25);
  sound::sound_options o;
  o.kind = backend::none;
  o.assets_dir = dir.str();
  o.dump_path = (dir.path() / "mix.wav").string();
  auto s = sound::make_sound_system(o);
  ASSERT_EQ(s->kind(), backend::none);
  auto h = s->play("blip", true);
  // The handle is valid though nothing plays, so code that tests the result of play() behaves as
  // with real sound. A missing asset still gives an empty handle.
  EXPECT_TRUE(h);
  EXPECT_FALSE(s->is_playing(h));
  {
    log_capture log;
    EXPECT_FALSE(s->play("snd_not_in_none"));
    EXPECT_FALSE(s->play("snd_not_in_none"));
    EXPECT_EQ(log.count("no asset sounds/snd_not_in_none.ogg"), 1);
  }
  auto st = s->open_stream((dir.path() / "sounds" / "blip.ogg").string());
  ASSERT_TRUE(st);
  auto v = s->play_stream(st);
  EXPECT_TRUE(v);
  s->set_group_gain(0.5, 1000);
  for (int i = 0; i < 30; ++i) {
    s->frame();
    ASSERT_EQ(s->position(v), 0.0);  // a stream never advances
  }
  // The fade lasts 1000 ms, or 60 frames; 30 of them bring the gain halfway from 1 to 0.5. Fades
  // are counted here even though nothing sounds.
  EXPECT_NEAR(s->group_gain(), 0.75, 1e-9);
  std::string error;
  ASSERT_TRUE(s->finish_dump(error)) << error;
  wav w = read_wav(o.dump_path);
  // The dump is still written with one silent frame for each call of frame().
  EXPECT_EQ(w.frames(), 30u);
  EXPECT_EQ(w.frame_rms(10), 0.0);
}

// Without a sound card the game still runs: silent, with one line saying why.
TEST(sound_none, a_device_that_cannot_open_falls_back_to_silence) {
  log_capture log;
  sound::sound_options o;
  o.kind = backend::device;
  auto s = sound::make_sound_system(o);
  // The fallback can only be seen where no device opens, so a machine with one skips the checks
  // below.
  if (s->kind() == backend::device) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(s->kind(), backend::none);
  EXPECT_EQ(log.count("running silent"), 1);
}

}  // namespace
}  // namespace px
