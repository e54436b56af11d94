/*
 * Measures how loud a sound is and brings it to a target. In encode_levelled, level scales a copy
 * of the source, an optional finish step edits it, encode_ogg packs it, and the result is decoded
 * again to check its peak. Inside that, level has its own loop: it applies a gain, limits the
 * peaks and measures again until the loudness lands. of_file takes the same measure of a file on
 * disk.
 */
#include "audio_stage/loudness.hpp"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

#include "audio_stage/ogg_encode.hpp"
#include "runtime/sound/ogg_decoder.hpp"

namespace assetgen::loudness {

namespace {

double db_to_gain(double db) {
  return std::pow(10.0, db / 20.0);
}

// Per-frame gain that keeps every channel under `ceiling`: the lowest gain needed within a few
// milliseconds either side, averaged over a narrower window (so it never rises above what a
// sample needs), then let back up slowly so low notes do not buzz.
std::vector<float> limiter_gain(const synth::buffer& b, int sample_rate, double ceiling) {
  const std::size_t frames = b.frames();
  const auto ch = static_cast<std::size_t>(b.channels);
  std::vector<float> need(frames, 1.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    float p = 0;
    for (std::size_t c = 0; c < ch; ++c) p = std::max(p, std::fabs(b.samples[i * ch + c]));
    // One gain is shared by all channels of a frame, taken from the loudest, so the stereo balance
    // holds. With a ceiling of 0.75 a peak of 1.5 needs 0.5.
    if (p > ceiling) need[i] = static_cast<float>(ceiling / p);
  }
  const auto radius = static_cast<std::size_t>(0.005 * sample_rate);
  // Sliding minimum over [i - radius, i + radius].
  std::vector<float> low(frames);
  // Holds indices whose need values rise from front to back, so the front is the minimum. next
  // only moves forward, so each frame enters and leaves at most once and the pass stays linear.
  std::deque<std::size_t> window;
  for (std::size_t i = 0, next = 0; i < frames; ++i) {
    for (; next < frames && next <= i + radius; ++next) {
      while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() + radius < i) window.pop_front();
    low[i] = need[window.front()];
  }
  // Box average over the same radius: each term is at most need[i].
  std::vector<float> g(frames);
  double sum = 0;
  std::size_t lo = 0, hi = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    for (; hi < frames && hi <= i + radius; ++hi) sum += low[hi];
    for (; lo + radius < i; ++lo) sum -= low[lo];
    g[i] = static_cast<float>(sum / static_cast<double>(hi - lo));
    g[i] = std::min(g[i], need[i]);  // rounding of the running sum
  }
  const double release = 1.0 - std::exp(-1.0 / (0.05 * sample_rate));
  double held = 1.0;
  for (std::size_t i = 0; i < frames; ++i) {
    // The gain falls at once but climbs back with a 50 ms time constant; taking the minimum with
    // g[i] keeps the climb from passing the limit.
    held = std::min<double>(g[i], held + (1.0 - held) * release);
    g[i] = static_cast<float>(held);
  }
  return g;
}

bool decode(std::FILE* f, synth::buffer& b, int& sample_rate) {
  if (!f) return false;
  std::string error;
  auto d = px::sound::ogg_decoder::open(f, error);
  px::sound::decoded_sound pcm;
  if (!d || !px::sound::decode_all(*d, pcm, error)) return false;
  b.channels = pcm.channels;
  b.samples.assign(pcm.samples.begin(), pcm.samples.end());
  for (float& s : b.samples) s /= 32768.0f;
  sample_rate = pcm.rate;
  return true;
}

// Data that fails to decode reports 0 dB, which is above decoded_peak_db, so encode_levelled
// treats it as too loud instead of accepting it.
double decoded_peak(std::vector<std::uint8_t>& ogg) {
  synth::buffer b;
  int sample_rate = 0;
  if (!decode(fmemopen(ogg.data(), ogg.size(), "rb"), b, sample_rate)) return 0;
  const double p = synth::peak(b);
  return p > 0 ? 20.0 * std::log10(p) : -200;
}

}  // namespace

measure of(const synth::buffer& b, int sample_rate) {
  measure m;
  if (b.samples.empty()) return m;
  const auto ch = static_cast<unsigned>(b.channels);
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
      ebur128_init(ch, static_cast<unsigned long>(sample_rate), EBUR128_MODE_I),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  if (!st) return m;
  ebur128_add_frames_float(st.get(), b.samples.data(), b.frames());
  const auto block = static_cast<std::size_t>(sample_rate) * 4 / 10;
  // Integrated loudness needs one full block, so a short sound is padded with silence: at 48000 Hz
  // a block is 19200 frames, and a sound of 4800 gets 14400 zero frames.
  if (b.frames() < block) {
    std::vector<float> pad((block - b.frames()) * ch, 0.0f);
    ebur128_add_frames_float(st.get(), pad.data(), block - b.frames());
  }
  double lufs = 0;
  // Silence yields minus infinity here; the default of -200 then stands.
  if (ebur128_loudness_global(st.get(), &lufs) == EBUR128_SUCCESS && std::isfinite(lufs))
    m.lufs = lufs;
  double p = synth::peak(b);
  if (p > 0) m.peak_db = 20.0 * std::log10(p);
  return m;
}

measure level(synth::buffer& b, int sample_rate, double target, double ceiling_at) {
  measure m = of(b, sample_rate);
  if (m.lufs <= -70) return m;  // silence: nothing to level
  // Each round starts from this copy, so gains are not stacked on already limited samples.
  const synth::buffer source = b;
  const double ceiling = db_to_gain(ceiling_at);
  double gain_db = target - m.lufs;
  const double m0 = m.lufs;
  double last_gain = 0, last_lufs = m.lufs;
  // Limiting takes loudness away, more the harder it works, so the gain is found again by
  // secant steps on the measured loudness until it lands.
  for (int round = 0; round < 12; ++round) {
    const auto gain = static_cast<float>(db_to_gain(gain_db));
    b = source;
    for (float& s : b.samples) s *= gain;
    float lowest = 1;
    const bool limited = synth::peak(b) > ceiling;
    if (limited) {
      auto g = limiter_gain(b, sample_rate, ceiling);
      const auto ch = static_cast<std::size_t>(b.channels);
      for (std::size_t i = 0; i < b.frames(); ++i) {
        for (std::size_t c = 0; c < ch; ++c) b.samples[i * ch + c] *= g[i];
      }
      lowest = *std::min_element(g.begin(), g.end());
    }
    if (!limited) {
      // Unlimited, the loudness moves with the gain: no need to measure again.
      m = {.lufs = m0 + gain_db, .peak_db = 20.0 * std::log10(synth::peak(b)), .limited_db = 0};
      break;
    }
    m = of(b, sample_rate);
    m.limited_db = -20.0 * std::log10(lowest);
    if (std::fabs(target - m.lufs) < 0.05) break;
    // From -30 to a target of -20, a first gain of 10 dB that measures -22 has a slope of 0.8, so
    // the missing 2 dB asks for 2.5 dB more. The clamp keeps a flat or negative slope from sending
    // the gain off.
    double slope = gain_db != last_gain ? (m.lufs - last_lufs) / (gain_db - last_gain) : 1.0;
    slope = std::clamp(slope, 0.05, 1.5);
    last_gain = gain_db;
    last_lufs = m.lufs;
    gain_db = std::min(gain_db + (target - m.lufs) / slope, 40.0);
  }
  return m;
}

bool of_file(const std::filesystem::path& file, measure& out) {
  synth::buffer b;
  int sample_rate = 0;
  if (!decode(std::fopen(file.c_str(), "rb"), b, sample_rate)) return false;
  out = of(b, sample_rate);
  return true;
}

bool encode_levelled(const synth::buffer& source, int sample_rate, double target, float quality,
                     void (*finish)(synth::buffer&, int), std::vector<std::uint8_t>& ogg) {
  double ceiling = ceiling_db;
  for (int round = 0; round < 6; ++round) {
    synth::buffer b = source;
    level(b, sample_rate, target, ceiling);
    if (finish) finish(b, sample_rate);
    if (!encode_ogg(b, sample_rate, ogg, quality)) return false;
    const double over = decoded_peak(ogg) - decoded_peak_db;
    if (over <= 0) return true;
    // A decoded peak of -0.7 is 0.5 over, so the ceiling drops by 0.8, from -2.5 to -3.3.
    ceiling -= over + 0.3;
  }
  // After six tries ogg still holds the last encoding, so the caller has to heed the result.
  return false;
}

}  // namespace assetgen::loudness
