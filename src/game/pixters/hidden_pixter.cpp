/*
 * Handles the search for a pixter inside a colouring picture. A tap in the skeleton's collision
 * box leads to find(), which marks the colour open in the settings, sends a pixter flying to that
 * colour's button and puts the skeleton back in its default skin. Until then cue() speaks a line
 * and asks the scene for the next one, with the scene's step remembering whether the pixter was
 * announced.
 */
#include "game/pixters/hidden_pixter.hpp"

#include <string>

#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/coloring/region_discovery.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/metrics/events.hpp"
#include "game/pixters/paint_pixter.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/seconds.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"

namespace px {
namespace {
// The regions' slots lose their identification tints with the skin; the hit test needs them.
void tint_regions_again(paint_scene& s) {
  if (s.skeleton().empty()) return;
  auto& pose = s.skeleton().instance().pose();
  for (const auto& r : discover_regions(s.slot_names()).slots)
    pose.set_slot_colour(r.slot, skel::from_colour_integer(identification_colour(r.region)));
}

void send_pixter_flying(paint_scene& s, std::uint32_t col, double x, double y) {
  auto& c = ctx(s);
  auto& w = s.w();
  for (auto* b : w.all<paint_color>()) {
    if (b->col != col) continue;
    auto& p = w.create<paint_pixter>(x, y, paint_pixter::depth_flying);
    p.cv_type = pixter_get_type(c.gs.scene);
    p.col = col;
    p.targ = b->self();
    // The panel slides in from the other page, whichever page it shows now.
    auto* frame = w.get_as<paint_frame>(s.frame());
    // The target is the button's resting place on its own page, not where it stands now, because
    // the panel is still sliding while the pixter flies.
    if (b->page == 0) {
      if (frame) frame->set_move(paint_frame::page_1_offset, 0);
      p.targ_x = b->xx_start;
    } else {
      if (frame) frame->set_move(0, paint_frame::page_1_offset);
      p.targ_x = b->xx_start + paint_frame::page_1_offset;
    }
    p.targ_y = b->y;
    p.start();
    return;
  }
  log_line("pixter: no button for colour " + std::to_string(col));
}
}  // namespace

bool hidden_pixter::tap(paint_scene& s, double x, double y) {
  // A negative colour means there is nothing to find; it has to be ruled out before find() turns
  // it into an unsigned index.
  if (s.pixter_colour() < 0) return false;
  if (!s.in_collision_box(x, y)) return false;
  find(s, x, y);
  return true;
}

void hidden_pixter::find(paint_scene& s, double x, double y) {
  auto& c = ctx(s);
  const auto i = static_cast<std::size_t>(s.pixter_colour());
  // Entry "0" is the open state. It is written before the flight starts, so the colour counts as
  // open even if no button is found for it.
  c.settings().set_colour_entry(i, "0");
  c.settings().set_pixter(c.gs.scene, 0);

  // A next button already waiting for the find shows four seconds later.
  if (auto* next = s.w().get_as<paint_btn_next>(s.next_button()); next && next->go_c >= seconds(8))
    next->go_c = seconds(6);

  // An index beyond the palette gives colour 0 for the event and skips the flight, but the rest of
  // the find still runs.
  const std::uint32_t col = i < c.gs.draw_colors.size() ? c.gs.draw_colors[i] : 0;
  if (i < c.gs.draw_colors.size()) send_pixter_flying(s, col, x, y);
  send_event_1st(c, "other", {"pixters", "open_" + get_color_name(col), scene_metric_name(c)});

  if (!s.skeleton().empty()) {
    s.skeleton().instance().pose().set_skin("default");
    s.skeleton().instance().refresh();
  }
  c.effects().snd(cue::paint_pick);
  c.voices().play("color_open", 3);
  s.image_index += 1;
  tint_regions_again(s);
}

void hidden_pixter::speak_cue(paint_scene& s) {
  if (s.step() == 1) {
    ctx(s).voices().play("pixter_tap", 1);
  } else {
    ctx(s).voices().play("coloring_pixter_appear", 1);
    s.set_step(1);
  }
}

void hidden_pixter::cue(paint_scene& s) {
  if (!s.pixter_in_play()) return;
  speak_cue(s);
  s.next_cue();
}

}  // namespace px
