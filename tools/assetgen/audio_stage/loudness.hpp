#pragma once
// Loudness of every sound the game plays (EBU R128 integrated loudness, libebur128), and the
// levelling that brings a sound to its target without clipping.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio_stage/synth.hpp"

namespace assetgen::loudness {

// Targets in LUFS. The voice stands well above the music, which the game also halves while a
// line speaks; effects sit between the two.
inline constexpr double voice_lufs = -18.0;
inline constexpr double effect_lufs = -20.0;
inline constexpr double music_lufs = -26.0;
// Sample peak ceiling before encoding, and the highest peak a decoded file may have: Vorbis
// overshoots a little, by more on limited speech, so the ceiling is lowered until it fits.
inline constexpr double ceiling_db = -2.5;
inline constexpr double decoded_peak_db = -1.2;

struct measure {
  double lufs = -200;
  double peak_db = -200;
  double limited_db = 0;  // the most the limiter took off a peak
};

// Integrated loudness; a sound shorter than one 400 ms block is measured in one block (as the
// ear hears a click: its energy spread over that window).
measure of(const synth::buffer& b, int sample_rate);

// Scales `b` to `target` LUFS; peaks that would pass the ceiling are held down by a look-ahead
// limiter and the gain found again, so the result lands on the target and below the ceiling.
measure level(synth::buffer& b, int sample_rate, double target, double ceiling = ceiling_db);

// The loudness of an encoded file as the game decodes it; false for a file it cannot play.
bool of_file(const std::filesystem::path& file, measure& out);

// Levels, runs `finish` (trimming), encodes as Ogg Vorbis and decodes again to check the peak,
// lowering the ceiling while the decoded file would pass `decoded_peak_db`.
bool encode_levelled(const synth::buffer& b, int sample_rate, double target, float quality,
                     void (*finish)(synth::buffer&, int), std::vector<std::uint8_t>& ogg);

}  // namespace assetgen::loudness
