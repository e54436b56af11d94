// The three looping music tracks: a chord progression, a bass, a mallet melody and light
// percussion, rendered a little past the loop and folded back so the seam is inaudible.
#include <cmath>

#include "audio_stage/effects.hpp"

namespace assetgen {
using namespace synth;

namespace {

struct track_style {
  int key;             // MIDI root of the key
  double bpm;
  int bars;            // 4 beats each
  int progression[4];  // scale degrees (0 = I) of the four chords, one per bar
  double swing;        // delay of off-beat eighths, in beats
  double melody_gain;
  double brightness;
  bool shaker;
};

const int major_scale[] = {0, 2, 4, 5, 7, 9, 11};

int scale_note(int key, int degree) {
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  return key + 12 * octave + major_scale[degree - octave * 7];
}

buffer render_track(const char* name, const track_style& s) {
  noise_source rng(hash_name(name));
  const double beat = 60.0 / s.bpm;
  // Whole samples per beat, so the loop length is exact.
  const auto beat_frames = static_cast<std::size_t>(std::lround(beat * rate));
  const double beat_s = static_cast<double>(beat_frames) / rate;
  const std::size_t loop_frames = beat_frames * 4 * static_cast<std::size_t>(s.bars);
  auto b = buffer::of_frames(loop_frames + static_cast<std::size_t>(3 * rate), 2);

  // A motif of eight eighth-note steps, varied every second bar.
  int motif[8];
  for (int& m : motif) m = rng.pick(5) - 1;

  for (int bar = 0; bar < s.bars; ++bar) {
    const int chord = s.progression[bar % 4];
    const double t0 = bar * 4 * beat_s;
    // Bass: root on 1 and 3, fifth on the off-beat of 4.
    for (int q : {0, 2}) {
      tone(b, {.freq = midi_hz(scale_note(s.key - 24, chord)), .start = t0 + q * beat_s,
               .length = beat_s * 0.9, .attack = 0.01, .decay = 0.5, .release = 0.08,
               .gain = 0.32, .pan = 0, .shape = wave::triangle});
    }
    tone(b, {.freq = midi_hz(scale_note(s.key - 24, chord + 4)), .start = t0 + 3.5 * beat_s,
             .length = beat_s * 0.4, .attack = 0.01, .decay = 0.3, .release = 0.05, .gain = 0.25,
             .pan = 0, .shape = wave::triangle});
    // Soft chord pad: three chord tones held through the bar.
    for (int k = 0; k < 3; ++k) {
      tone(b, {.freq = midi_hz(scale_note(s.key - 12, chord + 2 * k)), .start = t0,
               .length = 4 * beat_s * 0.95, .attack = 0.25, .decay = 3.0, .release = 0.3,
               .gain = 0.06, .pan = -0.4 + 0.4 * k});
    }
    // Melody: chord tones on strong steps, scale neighbours between.
    const bool variation = (bar / 2) % 2 == 1;
    for (int step = 0; step < 8; ++step) {
      if (variation && step % 4 == 3) continue;
      if (!variation && bar % 4 == 3 && step > 4) continue;  // breathe at the phrase end
      int degree = chord + (step % 2 == 0 ? 2 * (std::abs(motif[step]) % 3) : motif[step] + 1);
      if (variation) degree += step % 2 == 0 ? 0 : 1;
      double start = t0 + (step / 2) * beat_s + (step % 2 ? 0.5 + s.swing : 0) * beat_s;
      mallet(b, {.freq = midi_hz(scale_note(s.key, degree)), .start = start,
                 .length = beat_s * 0.45, .decay = 0.22, .gain = s.melody_gain,
                 .pan = 0.25 * std::sin(step)}, s.brightness);
    }
    // Percussion: a soft kick-like thump and a shaker.
    for (int q = 0; q < 4; ++q) {
      tone(b, {.freq = 110, .start = t0 + q * beat_s, .length = 0.06, .attack = 0.002,
               .decay = 0.06, .release = 0.03, .gain = q % 2 == 0 ? 0.3 : 0.15,
               .glide_to = 50});
      if (s.shaker) {
        noise_burst(b, rng, t0 + (q + 0.5 + s.swing) * beat_s, 0.07, 7000, 6000, 1.5, 0.12,
                    0.3, 0.01);
      }
    }
  }
  wrap_loop(b, loop_frames);
  soften(b, 9000);
  normalize(b, -3.0);
  return b;
}

buffer menu_music(const sound_recipe& r) {
  return render_track(r.name.c_str(), {60, 112, 16, {0, 4, 5, 3}, 0.08, 0.34, 0.5, true});
}
buffer play_music(const sound_recipe& r) {
  return render_track(r.name.c_str(), {65, 96, 16, {0, 3, 4, 0}, 0.0, 0.28, 0.8, false});
}
buffer pixters_music(const sound_recipe& r) {
  return render_track(r.name.c_str(), {67, 124, 20, {0, 5, 3, 4}, 0.12, 0.36, 0.35, true});
}

}  // namespace

std::vector<sound_recipe> music_tracks() {
  return {{"msc_menu", 0, menu_music}, {"msc_play", 0, play_music}, {"msc_pixters", 0, pixters_music}};
}

}  // namespace assetgen
