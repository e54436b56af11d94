/*
 * Gives the colouring scene its story behaviour: which page it sets up, how progress is stored,
 * which sounds it starts and where it goes when a page ends. The page and the playback flag come
 * from the shared game state, the number of finished pages from the settings. In playback the host
 * turns no page itself but sends a command to the page screen's control; otherwise it changes
 * rooms.
 */
#include "game/stories/story_page_host.hpp"

#include <algorithm>
#include <string>

#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_control.hpp"
#include "game/stories/scenarios_control.hpp"
#include "runtime/entity/world.hpp"

namespace px {

paint_setup story_page_host::setup(const game_context& c) const {
  return setup_for(paint_layout::scenarios, c.gs.scene, c.gs.scenarios_n);
}

// A page counts once, and the story is complete with its last page.
void story_page_host::record_progress(paint_scene& s) {
  auto& c = ctx(s);
  if (!s.regions().complete()) return;
  auto& settings = c.settings();
  const std::string& story = s.scene_name();
  const int count = settings.story_pages(story);
  // The count is also the index of the first unfinished page. At a count of 2, finishing page 2
  // makes it 3, while finishing page 0 or 1 again changes nothing.
  if (count <= s.page()) {
    settings.set_story_pages(story, count + 1);
    if (count + 1 == scenarios_get_count(story)) settings.set_completed(story, 1);
  }
}

void story_page_host::first_voice(paint_scene& s) {
  auto& c = ctx(s);
  if (c.gs.scenarios_play == 0) c.voices().play("coloring_sc_1_0", 0);
}

bool story_page_host::plays_through(const game_context& c) const {
  return c.gs.scenarios_play != 0;
}

void story_page_host::next(paint_scene& s) {
  auto& c = ctx(s);
  // The last page has no successor, so the general next of paint_host takes over.
  if (c.gs.scenarios_n >= scenarios_get_count(c.gs.scene) - 1) {
    paint_host::next(s);
    return;
  }
  send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "next"});
  ++c.gs.scenarios_n;
  if (auto* m = run_long_entity<metric_control>(s.w())) m->temp_argument = 0;
  s.stop();
  room_goto_ext(c, rm_scenarios, 0, 1);
}

std::string story_page_host::start_sound(const game_context& c) const {
  return "snd_" + c.gs.scene + "_" + std::to_string(c.gs.scenarios_n);
}

void story_page_host::animation_end(paint_scene& s) {
  auto& c = ctx(s);
  auto& w = s.w();
  // scenarios_control makes the play/stop button only when the page it opens was finished before,
  // so its presence tells a replay or playback from a page just coloured for the first time.
  if (w.exists(s.play_stop_button())) {
    s.stop();
    if (c.gs.scenarios_play != 0) {
      // The page screen turns the page; this scene ends there.
      w.run_command(control_, scenarios_control::cmd_next_page);
      // The command had the scene destroyed, so nothing may touch s after it.
      return;
    }
    if (auto* next = w.get_as<paint_btn_next>(s.next_button())) {
      // Set only from zero, so another replay doesn't start the 540 frames, about nine seconds,
      // over again.
      if (next->show == 0 && next->go_c == 0) next->go_c = 9 * 60;
    }
    return;
  }
  const int pages = scenarios_get_count(c.gs.scene);
  const int done = c.settings().story_pages(c.gs.scene);
  if (done >= pages) {
    room_goto_ext(c, rm_scenarios_preview, 0, 1);
    return;
  }
  // Goes to the first unfinished page, which follows from the count and not from the page just
  // shown: 3 finished means page 3, the fourth.
  c.gs.scenarios_n = std::clamp(done, 0, std::max(0, pages - 1));
  if (auto* m = run_long_entity<metric_control>(w)) m->temp_argument = 1;
  room_goto_ext(c, rm_scenarios, 0, 1);
  s.restore_music();
}

}  // namespace px
