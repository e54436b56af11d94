/*
 * Filters built-in sounds through the two switches and records the ids of session sounds in the
 * game state, so that ss_stop can end them together.
 */
#include "game/audio/snd.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"

namespace px {

sound::sound_handle snd(game_context& c, std::string_view name, bool loop, int priority,
                        bool in_session) {
  if (c.gs.sound == 0) return {};
  // Tracks have passed the sound check first, so sound 0 silences music as well.
  if (name.find("msc") != std::string_view::npos && c.gs.music == 0) return {};
  const auto h = c.sound().play(name, loop, priority);
  if (in_session && h) ss_add(c, h);
  return h;
}

void ss_start(game_context& c) {
  c.gs.sound_session_open = true;
  c.gs.sound_session.clear();
}

void ss_add(game_context& c, sound::sound_handle h) {
  // With no session open the id is not kept, and ss_stop will not reach that sound.
  if (c.gs.sound_session_open) c.gs.sound_session.push_back(h.id);
}

void ss_stop(game_context& c) {
  if (!c.gs.sound_session_open) return;
  for (const auto id : c.gs.sound_session) c.sound().stop(sound::sound_handle{id});
  // The session remains open, so later sounds are still collected.
  c.gs.sound_session.clear();
}

std::string_view screen_track(int screen) {
  switch (screen) {
    case rm_menu:
    case rm_parental:
    case rm_langSel:
    case rm_scenarios_preview:
      return "msc_menu";
    case rm_coloring:
    case rm_scenarios:
      return "msc_play";
    case rm_pixters:
      return "msc_pixters";
    default:
      return "";
  }
}

}  // namespace px
