/*
 * Assembles the colouring screen and connects its parts by handles, so that presses, progress and
 * page slides reach the right object. paint_control creates the scene and frame before the
 * palette, because the palette's switches send their commands to the frame. The starting colour is
 * chosen before the buttons exist, since each button compares itself with it to decide whether it
 * is selected. The same panel code serves other screens, and open_scene selects a picture by name
 * and changes room.
 */
#include "game/coloring/paint_control.hpp"

#include <algorithm>

#include "game/coloring/own_picture_host.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_btn_switch.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_progress.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/ui/btnBack.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace px {

std::uint32_t choose_starting_colour(game_context& c) {
  std::vector<std::uint32_t> open;
  for (std::size_t i = 0; i < c.gs.draw_colors.size(); ++i) {
    if (c.settings().colour_open(i)) open.push_back(c.gs.draw_colors[i]);
  }
  // 0 doubles as "no colour picked", and create_colour_buttons then selects no button.
  if (open.empty()) return 0;
  c.w().rng().shuffle(open);
  return open.front();
}

namespace {
// Buttons 0 to count-1; the first 18 on page 0, the rest one page (215 units) to the right and
// one unit lower.
void create_colour_buttons(game_context& c, int count, bool intro) {
  auto& w = c.w();
  // A palette shorter than count gives fewer buttons, so the index below stays in range.
  const int n = std::min(count, static_cast<int>(c.gs.draw_colors.size()));
  for (int i = 0; i < n; ++i) {
    const bool page_0 = intro || i < 18;
    // Button 0 stands at (817, 152). Button 18 starts page 1 at x 1032 and y -213 + 61 * 6 = 153,
    // and the page offset of -215 brings it to 817.
    const double bx = page_0 ? 817 + 69 * (i % 3) : 1032 + 69 * (i % 3);
    const double by = page_0 ? 152 + 61 * (i / 3) : -213 + 61 * (i / 3);
    auto& b = w.create<paint_color>(bx, by, -4);
    const auto u = static_cast<std::size_t>(i);
    b.ind = i;
    b.page = page_0 ? 0 : 1;
    b.xx_start = bx;
    b.col = c.gs.draw_colors[u];
    b.unlock = c.settings().colour_open(u) ? 1 : 0;
    b.selected = c.gs.draw_col != 0 && b.col == c.gs.draw_col ? 1 : 0;
    b.intro = intro;
  }
}
}  // namespace

void create_palette_panel(game_context& c, paint_frame& frame) {
  auto& w = c.w();
  c.gs.draw_col = choose_starting_colour(c);
  create_colour_buttons(c, 36, false);
  // Page 1 is shown at once if the random starting colour sits there; otherwise the selected
  // button would be out of sight.
  for (auto* b : w.all<paint_color>()) {
    if (b->selected && b->page == 1) frame.jump_to_page_1();
  }
  auto& prev = w.create<paint_btn_switch>(820, 520, -4);
  prev.set_dir(-1);
  prev.action = {frame.self(), paint_frame::cmd_to_page_0};
  auto& next = w.create<paint_btn_switch>(955, 520, -4);
  next.set_dir(1);
  next.action = {frame.self(), paint_frame::cmd_to_page_1};
  frame.set_switches(prev.self(), next.self());
  // Set by hand because jump_to_page_1 leaves the switches alone; only a later set_move greys
  // them.
  prev.desatur = frame.offset == 0 ? 1 : 0;
  next.desatur = frame.offset == paint_frame::page_1_offset ? 1 : 0;
  // Buttons stand where the shown page puts them from the first frame.
  for (auto* b : w.all<paint_color>()) b->x = b->xx_start + frame.offset;
}

void create_intro_palette_panel(game_context& c, paint_frame& frame) {
  // The frame would otherwise draw dots for two pages. Its offset stays 0 unless a page command
  // comes, so the buttons keep their xx_start.
  frame.show_dots = false;
  create_colour_buttons(c, 21, true);
}

void paint_control::on_create() {
  auto& c = ctx(*this);
  auto& wd = w();
  auto& next = wd.create<paint_btn_next>(713, 533, -4);
  auto& scene = wd.create<paint_scene>(380, 354, -2, make_coloring_host(c));
  auto& frame = wd.create<paint_frame>(380, 335, -3);
  // The scene and frame need each other's handles, so they are linked once both exist.
  scene.set_frame(frame.self());
  auto& progress = wd.create<paint_progress>(24, 108, -2);
  auto& clear = wd.create<paint_btn_clear>(40, 131, -4);
  auto& play_stop = wd.create<paint_btn_play_stop>(720, 131, -4);
  scene.set_buttons(clear.self(), next.self(), play_stop.self());
  progress.scene = scene.self();
  progress.play_stop = play_stop.self();
  // A picture opened with colours already counted can be cleared; a complete one played.
  clear.active = scene.regions().scene_hit_cnt > 0 ? 1 : 0;
  // Also asks for at least one colour, so a picture that has none does not offer playback. Setting
  // the alpha along with active shows the button at once instead of fading it in.
  if (scene.regions().complete() && scene.regions().scene_col_cnt > 0) {
    play_stop.active = 1;
    play_stop.image_alpha = 1;
  }

  loadSprite(c, "coloring/button_color.png", "spr_col_btn_shade");
  loadSprite(c, "coloring/button_color_base.png", "spr_col_btn_base");
  loadSprite(c, "coloring/color_ind.png", "spr_col_btn_ind");
  loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");

  c.settings().set_alive_new(c.gs.scene, 0);

  create_palette_panel(c, frame);
}

void create_coloring(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  w.create<btnBack>(62, 50, -10);
  // Stands off the picture and draws nothing; its on_create does the building.
  w.create<paint_control>(-500, -500, 0);
}

bool open_scene(game_context& c, const std::string& name, std::string& error) {
  // The run's own list wins over the full catalogue when it is not empty. scene_n is an index into
  // whichever list was searched, so the two must not be mixed.
  const auto& list = c.gs.alive_col.empty() ? alive_col_list() : c.gs.alive_col;
  const auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) {
    error = "open-scene: '" + name + "' is not in the catalogue";
    return false;
  }
  // Name and index change together, after the lookup has succeeded; an unknown name leaves the
  // current scene as it was.
  c.gs.scene = name;
  c.gs.scene_n = static_cast<int>(it - list.begin());
  room_goto_ext(c, is_story(name) ? rm_scenarios_preview : rm_coloring, 0, 1);
  return true;
}

}  // namespace px
