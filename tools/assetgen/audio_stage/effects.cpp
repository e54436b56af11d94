/*
 * Synthesizes short game sounds from code alone. Each recipe starts from a silent buffer, lays
 * mallets, tones and noise bursts into it at set times, then hands it to finish; the two looping
 * sounds do their own levelling instead. The recipe argument matters only where a sound depends on
 * its name, as a trailing digit or a noise seed, or on its wanted length. The digits that
 * fixed_effects appends have to match what those functions subtract.
 */
#include "audio_stage/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {
using namespace synth;

namespace {

constexpr double peak_db = -2.0;  // leaves room for the encoder's overshoot

// Fades come first because they can lower the loudest sample; normalizing last puts the peak that
// remains at peak_db.
buffer finish(buffer b, double fade_out = 0.02) {
  edge_fades(b, 0.002, fade_out);
  normalize(b, peak_db);
  return b;
}

// C major pentatonic degrees above a root, used for every little melody.
double pent(int root, int degree) {
  static const int steps[] = {0, 2, 4, 7, 9};
  // Division truncates toward zero, so a negative degree is shifted by 4 to round down instead.
  // Degree -1 gives octave -1 and idx 4, which is root - 12 + 9, the note just below the root;
  // degree 7 gives octave 1 and idx 2, root + 16.
  int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
  int idx = degree - octave * 5;
  return midi_hz(root + 12 * octave + steps[idx]);
}

buffer startup(const sound_recipe&) {
  auto b = buffer::silence(1.8);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    mallet(b, {.freq = midi_hz(notes[i]), .start = 0.12 * i, .length = 0.5, .decay = 0.35,
               .gain = 0.6});
  }
  mallet(b, {.freq = midi_hz(88), .start = 0.5, .length = 0.9, .decay = 0.6, .gain = 0.35}, 0.7);
  mallet(b, {.freq = midi_hz(91), .start = 0.62, .length = 0.9, .decay = 0.6, .gain = 0.3}, 0.7);
  tone(b, {.freq = midi_hz(48), .start = 0, .length = 1.0, .attack = 0.02, .decay = 0.6,
           .release = 0.3, .gain = 0.35, .shape = wave::triangle});
  return finish(b, 0.2);
}

buffer click(const sound_recipe&) {
  auto b = buffer::silence(0.09);
  tone(b, {.freq = 900, .length = 0.05, .attack = 0.001, .decay = 0.02, .release = 0.02,
           .gain = 0.8, .glide_to = 480});
  return finish(b, 0.01);
}

buffer click_alt(const sound_recipe&) {
  auto b = buffer::silence(0.14);
  mallet(b, {.freq = 1320, .length = 0.08, .attack = 0.001, .decay = 0.03, .release = 0.03,
             .gain = 0.7}, 0.6);
  mallet(b, {.freq = 1760, .start = 0.035, .length = 0.06, .attack = 0.001, .decay = 0.03,
             .release = 0.03, .gain = 0.5}, 0.6);
  return finish(b, 0.01);
}

// A wooden tick with a little body under it, long enough to be heard at the effects' loudness.
buffer tick(const sound_recipe&) {
  auto b = buffer::silence(0.08);
  // A fixed seed gives the same noise on each run, so the rendered asset does not change between
  // builds.
  noise_source rng(hash_name("tick"));
  mallet(
      b,
      {.freq = 2100, .length = 0.045, .attack = 0.002, .decay = 0.03, .release = 0.02, .gain = 0.5},
      0.2);
  mallet(
      b,
      {.freq = 1050, .length = 0.05, .attack = 0.002, .decay = 0.035, .release = 0.02, .gain = 0.4},
      0.1);
  noise_burst(b, rng, 0, 0.03, 4000, 3000, 2.0, 0.2, 0, 0.002);
  return finish(b, 0.01);
}

buffer paint_fill(const sound_recipe&) {
  auto b = buffer::silence(0.6);
  noise_source rng(hash_name("fill"));
  noise_burst(b, rng, 0, 0.45, 2600, 500, 1.2, 1.0, 0, 0.01);
  // a few bubbles rising out of the splash
  for (int i = 0; i < 4; ++i) {
    // The generator is the one the splash used, so changing that burst can also move these
    // pitches. Gliding to f * 1.8 keeps the rise the same musical interval whatever f is.
    double f = 500 + 180 * i + 200 * rng.uniform();
    tone(b, {.freq = f, .start = 0.05 + 0.07 * i, .length = 0.06, .attack = 0.003, .decay = 0.05,
             .release = 0.03, .gain = 0.35, .glide_to = f * 1.8});
  }
  // Filtering changes the peak, so it has to happen before finish normalizes.
  soften(b, 6000);
  return finish(b, 0.08);
}

buffer paint_pick(const sound_recipe&) {
  auto b = buffer::silence(0.32);
  tone(b, {.freq = 420, .length = 0.09, .attack = 0.003, .decay = 0.08, .release = 0.04,
           .gain = 0.5, .glide_to = 980});
  mallet(b, {.freq = midi_hz(84), .start = 0.07, .length = 0.18, .decay = 0.12, .gain = 0.45}, 0.5);
  return finish(b, 0.05);
}

buffer paint_clear(const sound_recipe&) {
  auto b = buffer::silence(0.4);
  noise_source rng(hash_name("clear"));
  noise_burst(b, rng, 0, 0.35, 5000, 900, 1.8, 1.0, 0, 0.04);
  tone(b, {.freq = 900, .length = 0.25, .attack = 0.01, .decay = 0.2, .release = 0.05,
           .gain = 0.15, .glide_to = 300});
  return finish(b, 0.06);
}

// A soft eraser rub that loops without a seam: every modulation fits a whole number of times.
buffer paint_clear_long(const sound_recipe&) {
  const double loop = 1.6;
  const auto frames = static_cast<std::size_t>(loop * rate);
  // The extra 0.4 s holds the tail of the last burst, which starts at 1.4, lasts 0.32 and so
  // passes the 1.6 s loop point by 0.12 s before wrap_loop folds it back.
  auto b = buffer::of_frames(frames + static_cast<std::size_t>(0.4 * rate));
  noise_source rng(hash_name("clear_long"));
  // Eight bursts 0.2 s apart make exactly 1.6 s, and an even count keeps the two alternating
  // colours in turn across the seam. Change the count, spacing and loop together.
  for (int i = 0; i < 8; ++i) {
    noise_burst(b, rng, 0.2 * i, 0.32, i % 2 ? 2400 : 3200, i % 2 ? 1500 : 2000, 1.5, 0.8, 0, 0.08);
  }
  wrap_loop(b, frames);
  // No edge fades here, since they would put a dip at the seam on every repeat. Normalizing
  // follows the fold because the overlapped tail can raise the peak.
  normalize(b, -6.0);
  return b;
}

buffer pixters_action(const sound_recipe&) {
  auto b = buffer::silence(2.2);
  for (int i = 0; i < 10; ++i) {
    mallet(b, {.freq = pent(72, i), .start = 0.07 * i, .length = 0.3, .decay = 0.25, .gain = 0.45,
               .pan = -0.5 + 0.1 * i}, 0.6);
  }
  mallet(b, {.freq = pent(72, 10), .start = 0.8, .length = 1.0, .decay = 0.6, .gain = 0.5}, 0.8);
  tone(b, {.freq = midi_hz(60), .start = 0.7, .length = 0.8, .attack = 0.05, .decay = 0.8,
           .release = 0.4, .gain = 0.25, .shape = wave::triangle});
  return finish(b, 0.3);
}

buffer pixters_action_2(const sound_recipe&) {
  auto b = buffer::silence(3.2);
  noise_source rng(hash_name("wash"));
  noise_burst(b, rng, 0.0, 2.6, 600, 4000, 0.8, 0.5, 0, 0.6);
  for (int i = 0; i < 16; ++i) {
    // The pitch is drawn before the time jitter, as braced initializers evaluate in order. Both
    // share the generator with the wash, so an added draw changes the pattern after it.
    mallet(b, {.freq = pent(79, rng.pick(10)), .start = 0.15 * i + 0.05 * rng.uniform(),
               .length = 0.2, .decay = 0.3, .gain = 0.3}, 0.9);
  }
  return finish(b, 0.4);
}

// Four little voices that sound well together (all play at once).
buffer intro_idle(const sound_recipe& r) {
  // The name has to end in '1' to '4', as which indexes roots directly.
  int which = r.name.back() - '1';
  const int roots[] = {72, 76, 79, 84};
  auto b = buffer::silence(1.6);
  for (int i = 0; i < 3; ++i) {
    // Voices enter 0.12 s apart and repeat every 0.35 s, so they interleave when played together:
    // for which = 2 the notes start at 0.24, 0.59 and 0.94.
    double start = 0.12 * which + 0.35 * i;
    double f = midi_hz(roots[which] + (i == 1 ? 2 : 0));
    tone(b, {.freq = f, .start = start, .length = 0.12, .attack = 0.01, .decay = 0.1,
             .release = 0.05, .gain = 0.4, .glide_to = f * 1.15, .vibrato = 0.3});
  }
  return finish(b, 0.1);
}

buffer pixter_search(const sound_recipe&) {
  auto b = buffer::silence(2.2);
  const int melody[] = {0, 2, 4, 2, 5, 4};
  for (int i = 0; i < 6; ++i) {
    mallet(b, {.freq = pent(67, melody[i]), .start = 0.28 * i, .length = 0.25, .decay = 0.3,
               .gain = 0.5}, 0.4);
  }
  tone(b, {.freq = pent(67, 7), .start = 1.7, .length = 0.3, .attack = 0.02, .decay = 0.3,
           .release = 0.1, .gain = 0.3, .glide_to = pent(67, 8), .vibrato = 0.4});
  return finish(b, 0.2);
}

buffer pixter_search_idle(const sound_recipe&) {
  auto b = buffer::silence(1.5);
  for (int i = 0; i < 4; ++i) {
    mallet(b, {.freq = pent(84, 4 - i), .start = 0.18 * i, .length = 0.3, .decay = 0.35,
               .gain = 0.35}, 0.8);
  }
  return finish(b, 0.2);
}

// A family's own picture comes alive: a rising fanfare over a little round of claps.
buffer own_cheer(const sound_recipe&) {
  auto b = buffer::silence(2.6);
  const int notes[] = {67, 72, 76, 79, 84};
  for (int i = 0; i < 5; ++i) {
    mallet(b, {.freq = midi_hz(notes[i]), .start = 0.1 * i, .length = 0.5, .decay = 0.35,
               .gain = 0.5}, 0.6);
  }
  tone(b, {.freq = midi_hz(84), .start = 0.5, .length = 1.2, .attack = 0.03, .decay = 0.8,
           .release = 0.3, .gain = 0.3, .vibrato = 0.5});
  noise_source claps(4646);
  for (int i = 0; i < 12; ++i) {
    noise_burst(b, claps, 0.45 + 0.13 * i + 0.03 * claps.uniform(), 0.05, 1200, 4000, 1.0, 0.22,
                (i % 3 - 1) * 0.4, 0.005);
  }
  return finish(b, 0.3);
}

// A giggle for each of the four hidden pixters of the introduction.
buffer pixters_idle_position(const sound_recipe& r) {
  // These names count from 0, unlike those of intro_idle. The digit is not an array index here but
  // raises the root by three semitones a pixter: 74, 77, 80, 83.
  int which = r.name.back() - '0';
  auto b = buffer::silence(0.9);
  for (int i = 0; i < 4; ++i) {
    double f = pent(74 + 3 * which, 4 - (i % 3));
    tone(b, {.freq = f, .start = 0.13 * i, .length = 0.07, .attack = 0.005, .decay = 0.08,
             .release = 0.03, .gain = 0.4, .glide_to = f * 0.9, .vibrato = 0.5});
  }
  return finish(b, 0.08);
}

}  // namespace

std::vector<sound_recipe> fixed_effects() {
  std::vector<sound_recipe> out = {
      {"snd_startup", 0, startup},
      {"snd_click", 0, click},
      {"snd_click_alt", 0, click_alt},
      {"snd_tick", 0, tick},
      {"snd_paint_fill", 0, paint_fill},
      {"snd_paint_pick", 0, paint_pick},
      {"snd_paint_clear", 0, paint_clear},
      {"snd_paint_clear_long", 0, paint_clear_long},
      {"snd_pixters_action", 0, pixters_action},
      {"snd_pixters_action_2", 0, pixters_action_2},
      {"snd_pixter_search", 0, pixter_search},
      {"snd_pixter_search_idle", 0, pixter_search_idle},
      {"snd_own_cheer", 0, own_cheer},
  };
  for (int i = 1; i <= 4; ++i) out.push_back({"snd_intro_idle_" + std::to_string(i), 0, intro_idle});
  for (int i = 0; i < 4; ++i) {
    out.push_back({"anim_scene_pixters_idle_" + std::to_string(i), 0, pixters_idle_position});
  }
  return out;
}

// A jingle as long as the start animation: a melody seeded by the scene's name over a soft
// bass, ending on the tonic.
buffer scene_start_sound(const sound_recipe& r) {
  // Seeding from the name gives a scene the same jingle each time it is rendered at the same
  // length.
  noise_source rng(hash_name(r.name.c_str()));
  const double len = r.seconds > 0 ? r.seconds : 4.0;
  auto b = buffer::silence(len);
  const int roots[] = {60, 62, 65, 67};
  const int root = roots[rng.pick(4)];
  const double beat = 0.22 + 0.08 * rng.uniform();
  // Keeps 0.6 s at the end for ringing out: with 4 s and a beat of 0.25, 3.4 / 0.25 gives 13
  // notes, the last step starting at 3.0.
  const int notes = std::max(4, static_cast<int>((len - 0.6) / beat));
  int degree = 5 + rng.pick(3);
  for (int i = 0; i < notes; ++i) {
    // A rest skips the bass as well and leaves degree where it was, so the walk resumes from the
    // last note heard. The first step is never a rest.
    if (i > 0 && rng.uniform() < 0.2) continue;  // a rest now and then
    // Moves by at most two scale steps either way; the clamp holds the line between degrees 2 and
    // 11.
    degree = std::clamp(degree + rng.pick(5) - 2, 2, 11);
    if (i == notes - 1) degree = 5;
    mallet(b, {.freq = pent(root, degree), .start = beat * i, .length = beat * 0.9, .decay = 0.25,
               .gain = 0.45, .pan = 0}, 0.5);
    if (i % 4 == 0) {
      tone(b, {.freq = midi_hz(root - 12 + (i % 8 == 0 ? 0 : 7)), .start = beat * i,
               .length = beat * 1.8, .attack = 0.01, .decay = 0.4, .release = 0.1, .gain = 0.3,
               .shape = wave::triangle});
    }
  }
  // A separate seed keeps the sparkle independent of how many numbers the melody drew.
  noise_source sparkle(hash_name(r.name.c_str()) ^ 7);
  noise_burst(b, sparkle, 0, 0.4, 3000, 6000, 2.0, 0.15, 0, 0.05);
  return finish(b, 0.25);
}

// A gentle pattern that fills one idle loop exactly (it repeats with the animation).
buffer scene_idle_sound(const sound_recipe& r) {
  noise_source rng(hash_name(r.name.c_str()));
  const double len = r.seconds > 0 ? r.seconds : 3.0;
  auto b = buffer::silence(len);
  const int root = 67 + rng.pick(5);
  const int count = 4 + rng.pick(3);
  // Dividing the length evenly keeps the beat across the repeat: 3 s and 5 notes give 0.6 s steps,
  // the last note at 2.42, and the next pass begins at 3.02.
  const double step = len / count;
  for (int i = 0; i < count; ++i) {
    mallet(b, {.freq = pent(root, 3 + rng.pick(5)), .start = step * i + 0.02,
               .length = std::min(0.3, step * 0.8), .decay = 0.25, .gain = 0.3}, 0.3);
  }
  edge_fades(b, 0.002, 0.15);
  normalize(b, -6.0);
  return b;
}

}  // namespace assetgen
