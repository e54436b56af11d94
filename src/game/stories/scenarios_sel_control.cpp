/*
 * Builds the page selection from the stored count of finished pages and then runs its hint. The
 * count decides which page is selected, how far the strip reaches and whether the play button
 * appears. The hint runs on a timer: it shows the hand at the play button or the preview, or first
 * scrolls the strip to the page it means and leaves the hand to on_step. The strip has this entity
 * as its owner, whose hint_cancel and hint_arm stop and restart that timer.
 */
#include "game/stories/scenarios_sel_control.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "game/coloring/help_hand.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/save_paths.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/menu/menu_btn_next.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/menu/menu_preview.hpp"
#include "game/stories/scenarios_play_btn.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr int frames_per_second = 60;
constexpr int first_hint_frames = 2 * frames_per_second;
constexpr int repeat_hint_frames = 9 * frames_per_second;
}  // namespace

void scenarios_sel_control::on_create() {
  auto& c = ctx(*this);
  auto& gs = c.gs;
  auto& r = c.gfx();
  const int pages = scenarios_get_count(gs.scene);
  if (pages <= 0) return;  // the screen's set-up never lets such a name in
  // A stored count outside the story's range is brought back into it. With 5 pages, a count of 2
  // selects page 2, the third; a count of 5 means a complete story and selects page 4, the last.
  const int count = std::clamp(c.settings().story_pages(gs.scene), 0, pages);

  // 1. The next page to colour is selected.
  gs.scenarios_n = std::clamp(count, 0, pages - 1);
  gs.scenarios_play = 0;
  help_arr.clear();
  show_hand = 0;

  // 2.
  loadSprite(c, "menu/frame_glow.png", "spr_mini_frame_glow");
  loadSprite(c, "menu/sc_frame_small.png", "spr_mini_frame_sc");
  loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");
  loadSprite(c, "menu/btn_play.png", "spr_scenarios_play_btn");

  // 3.-5. One skeleton and one map for every page.
  const std::string cache = "spr_preview_" + gs.scene;
  const int skel = loadSprite(c, "previews/preview_" + gs.scene + ".json", cache);
  // Lives until the loop is done, as each page is given a pointer to the JSON inside it, or null
  // when no map was loaded.
  const std::optional<nlohmann::json> map = c.saves().load_map(gs.scene);
  int selected_image = -1;
  for (int i = 0; i < pages; ++i) {
    auto& m = w().create<menu_mini>(512 + 250.0 * i, 488, -1);
    m.story = true;
    m.build_story_page(i, skel, map ? &*map : nullptr, count);
    // For a complete story count equals pages, which i never reaches, so help_arr stays empty and
    // hint() points at the play button.
    if (i == count) help_arr.push_back(i);
    if (i == gs.scenarios_n) selected_image = m.sprite_index;
  }
  // The thumbnails are built by now, so the skeleton they shared can go. Its cache entry goes with
  // it, or the name would still stand for a deleted sprite. The placeholder doesn't belong to this
  // story and stays.
  if (skel != r.placeholder_sprite()) {
    r.sprite_delete(skel);
    gs.sprites.erase(cache);
  }

  // 6.-7.
  arm(tm_hint, first_hint_frames);
  if (count >= pages) w().create<scenarios_play_btn>(play_x, play_y, -1);

  // 8.
  auto& preview = w().create<menu_preview>(512, 210, -2);
  preview.story_screen = true;
  preview.brush = loadSprite(c, "menu/btn_brush_2.png", "spr_scenarios_btn_brush");
  preview.spr_prev = selected_image;

  // 9.
  const auto arrows = create_menu_arrows(c, "_2");

  // 10. The strip ends at the next page to colour: a closed page is never centred.
  auto& strip = w().create<menu_mini_mask>(gs.view_x, 400, -1);
  strip.circular = false;
  // Start and far end are the same place: with 2 pages finished, the strip opens two slots along
  // and can only be moved back towards the first page.
  strip.offset = menu_mini_mask::slot * gs.scenarios_n;
  strip.pr_offset = gs.scenarios_n;
  strip.max_offset = menu_mini_mask::slot * gs.scenarios_n;
  strip.owner = self();
  strip.preview = preview.self();
  strip_ = strip.self();
  strip.take_arrows(arrows);
  strip.place_thumbnails();

  // 11. Coming back from a page is no new arrival.
  if (gs.room_pre != rm_scenarios) c.voices().play("coloring_sc_0_0", 0);
}

void scenarios_sel_control::hint_cancel() {
  arm(tm_hint, -1);
  // Also drops a hand that is waiting for the strip to stop, which the timer alone wouldn't
  // prevent.
  show_hand = 0;
}

void scenarios_sel_control::hint_arm(int frames) {
  arm(tm_hint, frames);
}

void scenarios_sel_control::on_timer(int n) {
  if (n == tm_hint) hint();
}

void scenarios_sel_control::hint() {
  auto& c = ctx(*this);
  if (help_arr.empty()) {
    w().create<help_hand>(play_x, play_y, -10);
    arm(tm_hint, repeat_hint_frames);
    return;
  }
  auto* strip = w().get_as<menu_mini_mask>(strip_);
  const int centre = strip ? menu_mini_mask::nearest_slot(strip->offset) : c.gs.scenarios_n;
  // Signed distance in pages from the centred slot: with page 0 centred and page 2 next to colour,
  // m is 2 and the tap below lands two slots past the centre.
  const int m = help_arr.front() - centre;
  if (m == 0 || !strip) {
    c.voices().play("coloring_sc_1_0", 0);
    w().create<help_hand>(512, 200, -10);
    arm(tm_hint, repeat_hint_frames);
    return;
  }
  // The timer is not armed on this path; on_step does that when the strip has come to rest.
  show_hand = 1;
  strip->tap_at(menu_mini_mask::centre_x + menu_mini_mask::slot * m);
}

void scenarios_sel_control::on_step() {
  const auto* strip = w().get_as<menu_mini_mask>(strip_);
  if (show_hand == 1 && strip && strip->scroll_spd == 0) {
    // Cleared first so that one scroll brings one hand, not another on every step the strip stands
    // still.
    show_hand = 0;
    arm(tm_hint, repeat_hint_frames);
    w().create<help_hand>(512, 200, -10);
  }
}

void scenarios_sel_control::describe(nlohmann::json& out) const {
  out["help_arr"] = help_arr;
  out["show_hand"] = show_hand;
  out["timer_hint"] = timer[tm_hint];
}

}  // namespace px
