#pragma once
// A small deterministic synthesiser: every sound of the game is computed from these pieces.
#include <cstdint>
#include <vector>

namespace assetgen::synth {

inline constexpr int rate = 48000;
inline constexpr double pi = 3.14159265358979323846;

// Interleaved float samples in -1..1.
struct buffer {
  int channels = 1;
  std::vector<float> samples;

  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  double seconds() const { return static_cast<double>(frames()) / rate; }
  static buffer silence(double seconds, int channels = 1);
  static buffer of_frames(std::size_t frames, int channels = 1);
};

// Deterministic noise (xorshift), the same on every machine.
class noise_source {
 public:
  explicit noise_source(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double next();  // -1..1
  double uniform();  // 0..1
  int pick(int n);  // 0..n-1

 private:
  std::uint64_t state_;
};

std::uint64_t hash_name(const char* name);

double midi_hz(double note);

enum class wave { sine, triangle, soft_square };
double oscillator(wave w, double phase);  // phase in cycles

// Voices that write into a buffer at a start time (seconds), on one channel or both (pan -1..1).
struct voice_params {
  double freq = 440;
  double start = 0;
  double length = 0.3;    // seconds the note is held
  double attack = 0.005;
  double decay = 0.25;    // exponential decay time constant after the attack
  double release = 0.05;  // fade after length
  double gain = 0.5;
  double pan = 0;
  wave shape = wave::sine;
  double glide_to = 0;    // end frequency of a sweep (0: none)
  double vibrato = 0;     // depth in semitones
};

// A plucked/mallet tone: fundamental plus bright decaying partials (marimba, music box).
void mallet(buffer& out, const voice_params& p, double brightness = 0.4);
// A plain tone with attack/decay/release envelope (pads, bass, whistles, sweeps).
void tone(buffer& out, const voice_params& p);
// Filtered noise burst: band-pass centre swept from f0 to f1 Hz (splashes, swishes, shakers).
void noise_burst(buffer& out, noise_source& rng, double start, double length, double f0,
                 double f1, double q, double gain, double pan = 0, double attack = 0.01);

// Mixes src into dst at a start time with a gain.
void mix(buffer& dst, const buffer& src, double start, double gain = 1);
// Folds everything past `frames` back onto the start, so that the result loops without a seam.
void wrap_loop(buffer& b, std::size_t frames);
// Short fades at both ends (no clicks on one-shot sounds).
void edge_fades(buffer& b, double in_seconds, double out_seconds);
// Scales the buffer so that its peak is at `db` dBFS (no-op on silence).
void normalize(buffer& b, double db);
double peak(const buffer& b);
double rms(const buffer& b);
// Gentle one-pole low-pass (takes the edge off bright sounds).
void soften(buffer& b, double cutoff_hz);

}  // namespace assetgen::synth
