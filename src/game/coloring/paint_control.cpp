#include "game/coloring/paint_control.hpp"

#include <algorithm>

#include "game/content/catalogue.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_btn_switch.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_progress.hpp"
#include "game/coloring/paint_scene.hpp"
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
  if (open.empty()) return 0;
  c.w().rng().shuffle(open);
  return open.front();
}

void create_palette_panel(game_context& c) {
  auto& w = c.w();
  c.gs.draw_col = choose_starting_colour(c);
  for (int i = 0; i < 36 && static_cast<std::size_t>(i) < c.gs.draw_colors.size(); ++i) {
    const bool first_page = i < 18;
    const double bx = first_page ? 817 + 69 * (i % 3) : 1032 + 69 * (i % 3);
    const double by = first_page ? 152 + 61 * (i / 3) : -213 + 61 * (i / 3);
    auto& b = w.create<paint_color>(bx, by, -4);
    b.ind = i;
    b.page = first_page ? 0 : 1;
    b.xx_start = bx;
    b.col = c.gs.draw_colors[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(i);
    b.unlock = c.settings().colour_open(u) ? 1 : 0;
    b.selected = c.gs.draw_col != 0 && b.col == c.gs.draw_col ? 1 : 0;
  }
  w.create<paint_btn_switch>(820, 520, -4);
  w.create<paint_btn_switch>(955, 520, -4);
}

void paint_control::on_create() {
  auto& c = ctx(*this);
  auto& wd = w();
  auto& next = wd.create<paint_btn_next>(713, 533, -4);
  auto& scene = wd.create<paint_scene>(380, 354, -2);
  wd.create<paint_frame>(380, 335, -3).scene = scene.self();
  wd.create<paint_progress>(24, 108, -2);
  auto& clear = wd.create<paint_btn_clear>(40, 131, -4);
  wd.create<paint_btn_play_stop>(720, 131, -4);
  scene.set_buttons(clear.self(), next.self());

  loadSprite(c, "coloring/button_color.png", "spr_col_btn_shade");
  loadSprite(c, "coloring/button_color_base.png", "spr_col_btn_base");
  loadSprite(c, "coloring/color_ind.png", "spr_col_btn_ind");
  loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");

  c.settings().set_alive_new(c.gs.scene, 0);

  create_palette_panel(c);
}

void create_coloring(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  w.create<btnBack>(62, 50, -10);
  w.create<paint_control>(-500, -500, 0);
}

bool open_scene(game_context& c, const std::string& name, std::string& error) {
  const auto& list = c.gs.alive_col.empty() ? alive_col_list() : c.gs.alive_col;
  const auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) {
    error = "open-scene: '" + name + "' is not in the catalogue";
    return false;
  }
  c.gs.scene = name;
  c.gs.scene_n = static_cast<int>(it - list.begin());
  room_goto_ext(c, is_story(name) ? rm_scenarios_preview : rm_coloring, 0, 1);
  return true;
}

}  // namespace px
