/*
 * Adds voices, filtered noise and whole buffers into a caller-sized buffer of interleaved floats,
 * then shapes the finished sum. render_voice steps through time at the fixed rate, multiplies
 * envelope by waveform and hands each value to put, which pans it and drops what lies past the
 * end. So a buffer needs its full length before sounds are drawn into it. Overlapping sounds sum
 * and may pass 1 until normalize scales them. Noise comes from the caller's noise_source, so the
 * order of draws is part of the result.
 */
#include "audio_stage/synth.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

buffer buffer::silence(double seconds, int channels) {
  return of_frames(static_cast<std::size_t>(std::lround(seconds * rate)), channels);
}

buffer buffer::of_frames(std::size_t frames, int channels) {
  buffer b;
  b.channels = channels;
  b.samples.assign(frames * static_cast<std::size_t>(channels), 0.0f);
  return b;
}

double noise_source::next() { return uniform() * 2.0 - 1.0; }

double noise_source::uniform() {
  // A zero state would stay zero through these shifts, which is why the constructor replaces a
  // zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The top 53 bits over 2^53 fit a double exactly, so the result can be 0 but not 1.
  return static_cast<double>(state_ >> 11) / 9007199254740992.0;
}

int noise_source::pick(int n) {
  // For n of 1 or less nothing is drawn, so the noise sequence does not advance.
  return n <= 1 ? 0 : std::min(n - 1, static_cast<int>(uniform() * n));
}

std::uint64_t hash_name(const char* name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const char* c = name; *c; ++c) {
    h ^= static_cast<unsigned char>(*c);
    h *= 1099511628211ull;
  }
  return h;
}

// Note 69 is 440 Hz and 12 notes double it: 81 gives 880.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double oscillator(wave w, double phase) {
  // floor keeps f in 0..1 for negative phases too: -0.25 becomes 0.75.
  double f = phase - std::floor(phase);
  switch (w) {
    case wave::triangle:
      // Starts at -1, crosses 0 at a quarter cycle and peaks at 1 at the half; the other shapes
      // start at 0.
      return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    case wave::soft_square:
      return std::tanh(4.0 * std::sin(2 * pi * f)) * 0.8;
    default:
      return std::sin(2 * pi * f);
  }
}

namespace {

void put(buffer& out, std::size_t frame, double value, double pan) {
  if (frame >= out.frames()) return;
  // Mono ignores pan. In stereo, pan 0 gives both sides 0.707 and pan -1 gives the left side
  // everything.
  if (out.channels == 1) {
    out.samples[frame] += static_cast<float>(value);
    return;
  }
  // Constant-power pan.
  double a = (std::clamp(pan, -1.0, 1.0) + 1) * pi / 4;
  out.samples[frame * 2] += static_cast<float>(value * std::cos(a));
  out.samples[frame * 2 + 1] += static_cast<float>(value * std::sin(a));
}

double envelope(const voice_params& p, double t) {
  if (t < 0) return 0;
  // The decay already runs while the note is held: with the default times, 0.255 s in, the level
  // is exp(-1), about 0.37. A zero attack skips the division.
  double e = t < p.attack ? t / p.attack : std::exp(-(t - p.attack) / std::max(p.decay, 1e-4));
  if (t > p.length) {
    double r = (t - p.length) / std::max(p.release, 1e-4);
    e *= std::max(0.0, 1 - r);
  }
  return e;
}

template <class F>
void render_voice(buffer& out, const voice_params& p, F&& sample_at) {
  const double total = p.length + p.release;
  const auto first = static_cast<std::size_t>(std::max(0.0, p.start) * rate);
  const auto count = static_cast<std::size_t>(total * rate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = p.freq;
    // The sweep is even in pitch, not in Hz: 440 to 880 passes 622 halfway. min holds the end
    // frequency through the release.
    if (p.glide_to > 0) f = p.freq * std::pow(p.glide_to / p.freq, std::min(1.0, t / p.length));
    if (p.vibrato > 0) f *= std::pow(2.0, p.vibrato * std::sin(2 * pi * 5.5 * t) / 12.0);
    // Summing the phase, instead of multiplying frequency by time, keeps the wave continuous while
    // glide or vibrato changes the frequency.
    phase += f / rate;
    put(out, first + i, p.gain * envelope(p, t) * sample_at(phase, t), p.pan);
  }
}

}  // namespace

void mallet(buffer& out, const voice_params& p, double brightness) {
  render_voice(out, p, [&](double phase, double t) {
    double v = std::sin(2 * pi * phase);
    v += brightness * std::sin(2 * pi * phase * 4.0) * std::exp(-t * 18.0);
    v += brightness * 0.5 * std::sin(2 * pi * phase * 10.0) * std::exp(-t * 40.0);
    return v / (1 + brightness);
  });
}

void tone(buffer& out, const voice_params& p) {
  render_voice(out, p, [&](double phase, double) { return oscillator(p.shape, phase); });
}

void noise_burst(buffer& out, noise_source& rng, double start, double length, double f0,
                 double f1, double q, double gain, double pan, double attack) {
  // State-variable band-pass filter with a swept centre.
  double low = 0, band = 0;
  const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double u = length > 0 ? t / length : 1;
    double fc = f0 * std::pow(f1 / f0, u);
    // The centre is capped at rate / 6 (8000 Hz), where f reaches 1, because this filter becomes
    // unstable at high coefficients.
    double f = 2 * std::sin(pi * std::min(fc, rate / 6.0) / rate);
    double in = rng.next();
    low += f * band;
    double high = in - low - band / q;
    band += f * high;
    double env = (t < attack ? t / attack : 1.0) * std::pow(1 - u, 1.5);
    put(out, first + i, gain * band * env, pan);
  }
}

void mix(buffer& dst, const buffer& src, double start, double gain) {
  const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate);
  for (std::size_t i = 0; i < src.frames(); ++i) {
    if (first + i >= dst.frames()) break;
    for (int c = 0; c < dst.channels; ++c) {
      // A mono source feeds both channels of a stereo target; a stereo source gives a mono target
      // its left channel.
      int sc = std::min(c, src.channels - 1);
      dst.samples[(first + i) * static_cast<std::size_t>(dst.channels) + static_cast<std::size_t>(c)] +=
          static_cast<float>(gain) *
          src.samples[i * static_cast<std::size_t>(src.channels) + static_cast<std::size_t>(sc)];
    }
  }
}

void wrap_loop(buffer& b, std::size_t frames) {
  const auto ch = static_cast<std::size_t>(b.channels);
  for (std::size_t i = frames * ch; i < b.samples.size(); ++i) {
    // The modulo lets a tail longer than the loop wrap several times. `frames` must be above 0 if
    // the buffer holds samples.
    b.samples[i % (frames * ch)] += b.samples[i];
  }
  b.samples.resize(frames * ch);
}

void edge_fades(buffer& b, double in_seconds, double out_seconds) {
  const auto n = b.frames();
  const auto fin = static_cast<std::size_t>(in_seconds * rate);
  const auto fout = static_cast<std::size_t>(out_seconds * rate);
  for (std::size_t i = 0; i < n; ++i) {
    double g = 1;
    if (i < fin) g = static_cast<double>(i) / static_cast<double>(fin);
    // The last frame gets gain 0. With fout 0 the test cannot hold, since n - i is at least 1, so
    // nothing divides by zero.
    if (n - i <= fout) g = std::min(g, static_cast<double>(n - i - 1) / static_cast<double>(fout));
    for (int c = 0; c < b.channels; ++c)
      b.samples[i * static_cast<std::size_t>(b.channels) + static_cast<std::size_t>(c)] *=
          static_cast<float>(g);
  }
}

double peak(const buffer& b) {
  double p = 0;
  for (float s : b.samples) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

double rms(const buffer& b) {
  if (b.samples.empty()) return 0;
  double sum = 0;
  for (float s : b.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(b.samples.size()));
}

void normalize(buffer& b, double db) {
  double p = peak(b);
  if (p <= 0) return;
  // Decibels to a linear factor: -6 dB with a peak of 0.25 gives 0.501 / 0.25, about 2.
  double g = std::pow(10.0, db / 20.0) / p;
  for (float& s : b.samples) s = static_cast<float>(s * g);
}

void soften(buffer& b, double cutoff_hz) {
  double a = 1 - std::exp(-2 * pi * cutoff_hz / rate);
  for (int c = 0; c < b.channels; ++c) {
    double y = 0;
    for (std::size_t i = 0; i < b.frames(); ++i) {
      float& s = b.samples[i * static_cast<std::size_t>(b.channels) + static_cast<std::size_t>(c)];
      y += a * (s - y);
      s = static_cast<float>(y);
    }
  }
}

}  // namespace assetgen::synth
