/*
 * Assembles the colouring screen for page gs.scenarios_n and, during playback, turns its pages.
 * on_create makes the scene, then the frame, the bar and, for a finished page, the buttons, and
 * wires them together by handle. When a page's animation ends in playback, the page host sends
 * cmd_next_page here; a new scene then takes the old one's place among the same frame, bar and
 * buttons. After the last page the control goes back to the page selection.
 */
#include "game/stories/scenarios_control.hpp"

#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_progress.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/stories/scenarios_play_btn.hpp"
#include "game/stories/story_page_host.hpp"

namespace px {

// The host gets this control's handle so that its end-of-page command arrives here. The first
// call, from on_create, wires handles that are still unset, which is why on_create wires again
// once the other parts exist.
paint_scene& scenarios_control::make_scene() {
  auto& s = w().create<paint_scene>(380, 354, -2, std::make_unique<story_page_host>(self()));
  scene = s.self();
  wire(s);
  return s;
}

// The frame, the bar and the buttons follow the picture now shown: the scene takes over the
// frame's and the buttons' actions.
void scenarios_control::wire(paint_scene& s) {
  s.set_buttons({}, next, play_stop);
  s.set_frame(frame);
  if (auto* p = w().get_as<paint_progress>(progress)) {
    // The bar outlives a page turn, so it has to be pointed at the new scene; the handle it held
    // names a destroyed one.
    p->scene = scene;
    p->play_stop = play_stop;
  }
}

void scenarios_control::on_create() {
  auto& c = ctx(*this);
  auto& gs = c.gs;
  const int pages = scenarios_get_count(gs.scene);

  // 1.
  if (c.settings().story_pages(gs.scene) >= pages && gs.scenarios_play == 0)
    w().create<scenarios_play_btn>(962, 50, -1);

  // 2. A page found complete as it opens (its regions coloured on earlier pages) counts here.
  auto& s = make_scene();
  auto& f = w().create<paint_frame>(380, 335, -3);
  frame = f.self();
  progress = w().create<paint_progress>(24, 108, -2).self();

  // 3. Only a page completed before can be played again and left at once.
  if (c.settings().story_pages(gs.scene) > gs.scenarios_n) {
    // Pages count from 0 and the setting holds the number finished: with 2 finished, pages 0 and 1
    // get these buttons and page 2 does not.
    auto& play = w().create<paint_btn_play_stop>(720, 131, -4);
    play_stop = play.self();
    next = w().create<paint_btn_next>(713, 533, -4).self();
    if (s.regions().complete() && s.regions().scene_col_cnt > 0) {
      play.active = 1;
      play.image_alpha = 1;
    }
  }
  wire(s);

  // 4.-6.
  loadSprite(c, "coloring/button_color.png", "spr_col_btn_shade");
  loadSprite(c, "coloring/button_color_base.png", "spr_col_btn_base");
  loadSprite(c, "coloring/color_ind.png", "spr_col_btn_ind");
  loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");
  create_palette_panel(c, f);

  // 7.
  if (gs.scenarios_play == 1) s.command(paint_scene::cmd_play);
}

void scenarios_control::on_command(int n) {
  if (n == cmd_next_page) next_page();
}

void scenarios_control::next_page() {
  auto& c = ctx(*this);
  auto& gs = c.gs;
  // Has to come before make_scene(), which overwrites the handle to the old scene.
  w().destroy(scene);
  // With 5 pages, pages 0 to 3 turn to the next one and page 4 falls through to the page
  // selection.
  if (gs.scenarios_n < scenarios_get_count(gs.scene) - 1) {
    ++gs.scenarios_n;
    make_scene().command(paint_scene::cmd_play);
    return;
  }
  room_goto_ext(c, rm_scenarios_preview, 0, 1);
  // Cleared only once the story is over: the page host reads this flag at the end of each page to
  // decide whether to ask for a turn.
  gs.scenarios_play = 0;
}

void scenarios_control::describe(nlohmann::json& out) const {
  out["scene"] = scene.id;
  out["play_stop"] = play_stop.id;
  out["next"] = next.id;
}

}  // namespace px
