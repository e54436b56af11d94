#pragma once
#include <string>
#include <vector>

#include "audio_stage/synth.hpp"

namespace assetgen {

struct sound_recipe {
  std::string name;                 // asset name, e.g. "snd_click"
  double seconds = 0;               // wanted length (0: the recipe's own)
  synth::buffer (*make)(const sound_recipe&);
};

// The fixed effects of the game (clicks, paint, pixters).
std::vector<sound_recipe> fixed_effects();
// A scene's start jingle or idle loop, or a story page's sound, fitted to `seconds`.
synth::buffer scene_start_sound(const sound_recipe& r);
synth::buffer scene_idle_sound(const sound_recipe& r);
// The three looping music tracks.
std::vector<sound_recipe> music_tracks();

}  // namespace assetgen
