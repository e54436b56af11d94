/*
 * Registers the two story screens. Each creator sets up the view, then checks that the story in
 * gs.scene has pages, and only then makes the back button and its control entity. When the check
 * fails, the change to the menu has already been asked for and the creator makes nothing more.
 */
#include "game/stories/register_stories.hpp"

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/view_fit.hpp"
#include "game/stories/scenarios_control.hpp"
#include "game/stories/scenarios_sel_control.hpp"
#include "game/ui/btnBack.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace px {
namespace {
// Every use of a story needs its page count; a name without one goes back to the menu.
bool story_with_pages(world& w) {
  auto& c = ctx(w);
  if (scenarios_get_count(c.gs.scene) > 0) return true;
  log_line("stories: \"" + c.gs.scene + "\" has no page count; back to the menu");
  // A refused story must not leave playback switched on in the shared state.
  c.gs.scenarios_play = 0;
  w.goto_screen(rm_menu);
  return false;
}

void create_scenarios_preview(world& w) {
  setup_view(ctx(w));
  if (!story_with_pages(w)) return;
  w.create<btnBack>(62, 50, -10);
  w.create<scenarios_sel_control>(-500, -500, -10);
}

void create_scenarios(world& w) {
  setup_view(ctx(w));
  // The page screen's control doesn't check the count itself: with 0 pages, a stored count of 0
  // would already pass for a complete story.
  if (!story_with_pages(w)) return;
  w.create<btnBack>(62, 50, -10);
  w.create<scenarios_control>(-500, -500, -10);
}

}  // namespace

void register_stories(game_context& c) {
  c.w().register_screen(rm_scenarios_preview, "scenarios_preview", create_scenarios_preview);
  c.w().register_screen(rm_scenarios, "scenarios", create_scenarios);
}

}  // namespace px
