/*
 * Passes the picture's requests on to the sound player and to the clear and next buttons, which
 * are found by type in the world, so callers need no handles to them.
 */
#include "game/coloring/paint_links.hpp"

#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace px {

void paint_snd(game_context& c, std::string_view name) {
  // Both the switch and the player are checked, so a context without a player stays silent.
  if (c.gs.sound == 0 || !c.sound) return;
  c.sound->play(name);
}

void paint_voice(game_context&, const std::string& line, int priority) {
  // The voice player replaces this; until then the line is only logged.
  log_line("voice " + line + " priority " + std::to_string(priority));
}

void paint_clear_button_activate(world& w) {
  for (auto* b : w.all<paint_btn_clear>()) b->active = 1;
}

void paint_next_button_reset(world& w) {
  for (auto* b : w.all<paint_btn_next>()) {
    b->go_c = 0;
    b->show = 0;
  }
}

void destroy_help_hands(world&) {}

bool paint_pixter_tap(paint_scene&, double, double) { return false; }
bool paint_intro_tap(paint_scene&, double, double) { return false; }
void paint_intro_counted(paint_scene&) {}
void paint_intro_completed(paint_scene&) {}
void paint_intro_hint(paint_scene&, int) {}

bool paint_pixter_in_play(const paint_scene& s) {
  const auto& c = ctx(s);
  // Without a "pixters" object this is null, which is_object turns away before value is called; a
  // scene with no entry reads as 0, not as unfound.
  const auto& pixters = c.gs.setting.contains("pixters") ? c.gs.setting["pixters"] : nullptr;
  const bool unfound = pixters.is_object() && pixters.value(c.gs.scene, 0) == 1;
  return unfound && s.cv_col_n >= 0;
}

}  // namespace px
