/*
 * Builds the menu's strip from the list of entries, then keeps it in step with that list and runs
 * the hints. on_create makes the thumbnails first, then the preview, the arrows and the strip that
 * ties them together. When the own pictures' generation moves, on_step compares the lists and
 * take_new_entries rebuilds only what differs. A hint taps the strip towards an entry of help_list
 * and leaves show_hand set until on_step sees the strip at rest and calls point_at_preview.
 */
#include "game/menu/menu_control.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "game/coloring/help_hand.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/menu/btnCollection.hpp"
#include "game/menu/menu_btn_next.hpp"
#include "game/menu/menu_mini.hpp"
#include "game/menu/menu_preview.hpp"
#include "game/own/own_pictures.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/parental_gate.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace {
constexpr int frames_per_second = 60;
constexpr int repeat_hint_frames = 9 * frames_per_second;

bool gate_or_dialog_open(world& w) {
  return dialog_open(w) || ctx(w).find<parental_gate>().showing();
}
}  // namespace

void menu_control::on_create() {
  auto& c = ctx(*this);
  auto& gs = c.gs;
  if (gs.alive_col.empty()) gs.alive_col = alive_col_list();
  const int entries = static_cast<int>(gs.alive_col.size());

  w().create<btnCollection>(62, 140, -5);
  hello.clear();
  track_back_key = 0;
  arm(tm_back_key, 30);

  // A stored entry the catalogue no longer has starts the menu on entry 0, and is repaired.
  const int stored = c.settings().last_scene();
  if (gs.scene_n < 0 || gs.scene_n >= entries) gs.scene_n = 0;
  if (stored < 0 || stored >= entries) {
    log_line("menu: \"last_scene\" " + std::to_string(stored) + " is no entry; starting on " +
             std::to_string(gs.scene_n));
    c.settings().set_last_scene(gs.scene_n);
  }
  gs.scene = gs.alive_col[static_cast<std::size_t>(gs.scene_n)];

  help_list.clear();
  show_hand = 0;
  loadSprite(c, "menu/m_frame.png", "spr_mini_frame");
  loadSprite(c, "menu/frame_glow.png", "spr_mini_frame_glow");
  loadSprite(c, "menu/sc_frame_small.png", "spr_mini_frame_sc");
  loadSprite(c, "pixters/question_mark.png", "spr_question_mark");
  loadSprite(c, "menu/brush_bg.png", "spr_brush_bg");
  // A completed entry gets its first hint after 120 frames, another after 600.
  arm(tm_hint, (c.settings().completed(gs.scene) == 1 ? 2 : 10) * frames_per_second);

  // One set of colours serves all the builds below, since an entry that claims a held colour takes
  // it out of the set.
  auto colours = read_pixter_colours(c);
  std::vector<menu_mini*> minis;
  for (int k = 0; k < entries; ++k) {
    auto& m = w().create<menu_mini>(512 + 250.0 * k, 488, -1);
    // One full turn of the circle: 41 entries make 10250, the distance by which
    // menu_mini::on_end_step moves a thumbnail that has left one side.
    m.wrap_length = 250 * entries;
    minis.push_back(&m);
  }
  // The story previews first, while no thumbnail is held yet: each decodes a large atlas,
  // renders once and frees it.
  std::vector<char> wants_help(minis.size(), 0);
  for (const bool stories : {true, false}) {
    for (int k = 0; k < entries; ++k) {
      if (is_story(gs.alive_col[static_cast<std::size_t>(k)]) != stories) continue;
      // Kept by index, because the two passes do not build the entries in list order.
      wants_help[static_cast<std::size_t>(k)] =
          minis[static_cast<std::size_t>(k)]->build_menu_entry(k, colours);
    }
  }
  for (int k = 0; k < entries; ++k)
    if (wants_help[static_cast<std::size_t>(k)]) help_list.push_back(k);
  // The preview takes its sprite from the selected thumbnail, so that one must hold its real image
  // before it is read here.
  minis[static_cast<std::size_t>(gs.scene_n)]->ensure_image();
  const int selected_image = minis[static_cast<std::size_t>(gs.scene_n)]->sprite_index;
  // With every picture begun, the hints fall back to entries not marked completed; if there are
  // none either, the list stays empty and hint does nothing.
  if (help_list.empty())
    for (int k = 0; k < entries; ++k)
      if (c.settings().completed(gs.alive_col[static_cast<std::size_t>(k)]) == 0)
        help_list.push_back(k);
  w().rng().shuffle(help_list);

  auto& preview = w().create<menu_preview>(512, 210, -2);
  preview.spr_prev = selected_image;

  const auto arrows = create_menu_arrows(c, "");

  auto& strip = w().create<menu_mini_mask>(gs.view_x, 400, -1);
  strip.owner = self();
  strip.preview = preview.self();
  strip_ = strip.self();
  strip.take_arrows(arrows);
  strip.max_offset = 250 * entries;
  strip.place_thumbnails();
  // The list the strip was built from and the generation it belongs to; on_step compares both to
  // notice a change.
  built_ = gs.alive_col;
  own_generation_ = c.find<own_pictures>().generation();
}

// Matches thumbnails to entries by name, because an entry's index changes when others come or go.
// numb and help_list are turned into names through built_, the old order, and back into indices
// through gs.alive_col, the new one, so built_ may be replaced only at the end.
void menu_control::take_new_entries() {
  auto& c = ctx(*this);
  auto& gs = c.gs;
  const int entries = static_cast<int>(gs.alive_col.size());
  auto* strip = w().get_as<menu_mini_mask>(strip_);
  if (entries == 0 || !strip) return;
  const int slot = menu_mini_mask::slot;
  const int old_entries = static_cast<int>(built_.size());
  // The entry the strip stands on, or the one a glide under way lands on (the thumbnail the
  // child tapped): it stays the one it goes to.
  int travel = 0;
  if (strip->md == 0) {
    const int dir = (strip->scroll_spd > 0) - (strip->scroll_spd < 0);
    // Counts what the glide has still to cover, with its speed falling by 2 a step: a speed of 10
    // leaves 8 + 6 + 4 + 2 = 20.
    for (int v = std::abs(strip->scroll_spd) - 2; v > 0; v -= 2) travel += dir * v;
  }
  const int aim = menu_mini_mask::nearest_slot(strip->offset + travel);
  std::string centre;
  // The double remainder keeps the index in range when aim is negative: with 41 entries, -1
  // becomes 40.
  if (old_entries > 0) centre = built_[static_cast<std::size_t>(((aim % old_entries) + old_entries) % old_entries)];
  std::map<std::string, menu_mini*> had;
  for (auto* m : w().all<menu_mini>())
    if (m->numb >= 0 && m->numb < old_entries) had[built_[static_cast<std::size_t>(m->numb)]] = m;
  std::set<std::string> helped;
  for (int k : help_list)
    if (k >= 0 && k < old_entries) helped.insert(built_[static_cast<std::size_t>(k)]);
  auto colours = read_pixter_colours(c);
  int centre_at = -1;
  for (int k = 0; k < entries; ++k) {
    const std::string& name = gs.alive_col[static_cast<std::size_t>(k)];
    if (name == centre) centre_at = k;
    menu_mini* m = nullptr;
    if (auto it = had.find(name); it != had.end()) {
      m = it->second;
      // What is still in the map after this loop has no place in the new list and is destroyed.
      had.erase(it);
      m->numb = k;
    } else {
      m = &w().create<menu_mini>(512 + 250.0 * k, 488, -1);
      if (m->build_menu_entry(k, colours)) helped.insert(name);
    }
    // Kept thumbnails need this as much as new ones, as both their index and the length of the
    // circle may have changed.
    m->xstart = 512 + 250.0 * k;
    m->wrap_length = slot * entries;
  }
  for (auto& [name, m] : had) w().destroy(*m);
  help_list.clear();
  for (int k = 0; k < entries; ++k)
    if (helped.count(gs.alive_col[static_cast<std::size_t>(k)])) help_list.push_back(k);
  strip->max_offset = slot * entries;
  // An entry that moves from index 3 to 5 shifts the offset by two slots and so stays in the
  // middle. The remainder then brings the sum back to between 0 and max_offset - 1, even from
  // below zero.
  if (centre_at >= 0) {
    // Whole slots, so a glide under way lands on a slot as before.
    strip->offset += slot * (centre_at - aim);
    strip->offset = ((strip->offset % strip->max_offset) + strip->max_offset) % strip->max_offset;
  } else {
    // That entry is gone (its file was spoilt or taken away): the strip stands on the one
    // chosen instead, and the preview shows it.
    gs.scene_n = std::clamp(gs.scene_n, 0, entries - 1);
    gs.scene = gs.alive_col[static_cast<std::size_t>(gs.scene_n)];
    strip->offset = slot * gs.scene_n;
    strip->scroll_spd = 0;
    auto* preview = w().get_as<menu_preview>(strip->preview);
    for (auto* m : w().all<menu_mini>()) {
      if (m->numb != gs.scene_n || !preview) continue;
      // Must come before show: an own picture left for later holds only the placeholder until
      // then.
      m->ensure_image();
      preview->set_frame(is_story(gs.scene));
      preview->show(m->sprite_index, +1);
    }
  }
  strip->pr_offset = menu_mini_mask::nearest_slot(strip->offset);
  strip->place_thumbnails();
  built_ = gs.alive_col;
}

// Clearing show_hand also drops a hand that is waiting for the strip to stop, so a hint already
// under way does not end in pointing.
void menu_control::hint_cancel() {
  arm(tm_hint, -1);
  show_hand = 0;
}

void menu_control::hint_arm(int frames) {
  arm(tm_hint, frames);
}

void menu_control::on_timer(int n) {
  auto& c = ctx(*this);
  if (n == tm_back_key) {
    track_back_key = 1;
    // The first menu after the introduction (which cleared "pixt_intro" as it ended).
    if (c.gs.intro_done == 1 || c.settings().pixt_intro()) {
      // Both marks are cleared, so a later menu does not speak the line again.
      c.gs.intro_done = 0;
      if (c.settings().pixt_intro()) c.settings().set_pixt_intro(0);
      c.voices().play("coloring_cvetiki_intro_4", 2);
    }
  } else if (n == tm_hint) {
    hint();
  }
}

void menu_control::hint() {
  auto& gs = ctx(*this).gs;
  if (help_list.empty()) return;
  const int entries = static_cast<int>(gs.alive_col.size());
  // The slots the strip has to travel. It stays 0 when the selected entry itself wants help, and
  // the hand then points at once.
  int m = 0;
  if (std::find(help_list.begin(), help_list.end(), gs.scene_n) == help_list.end()) {
    const auto* strip = w().get_as<menu_mini_mask>(strip_);
    const int centre = strip ? menu_mini_mask::nearest_slot(strip->offset) : gs.scene_n;
    m = help_list.front() - centre;
    // The shorter way round the circle; half-way (20 of 41) goes the direct way.
    if (std::abs(m) > entries / 2) m -= (m > 0 ? 1 : -1) * entries;
  }
  // Shuffled only after front() was used, so the next hint may lead to another entry.
  w().rng().shuffle(help_list);
  if (m == 0) {
    point_at_preview();
    return;
  }
  show_hand = 1;
  // Moves the strip by a tap where the thumbnail m slots from the centre belongs; on_step points
  // once it has stopped.
  if (auto* strip = w().get_as<menu_mini_mask>(strip_))
    strip->tap_at(menu_mini_mask::centre_x + menu_mini_mask::slot * m);
}

void menu_control::point_at_preview() {
  auto& c = ctx(*this);
  const auto& gs = c.gs;
  std::string line = "coloring_sc_0_0";
  if (!is_story(gs.scene)) {
    line = "coloring_info";
    for (auto* m : w().all<menu_mini>())
      if (m->numb == gs.scene_n && m->cv_col != -1) line = "coloring_blocked_color_2";
  }
  c.voices().play(line, 0);
  w().create<help_hand>(512, 200, -10);
  // Arms the next hint, 540 frames on, so the hints repeat until the timer is cancelled or set
  // anew.
  arm(tm_hint, repeat_hint_frames);
}

void menu_control::on_step() {
  auto& c = ctx(*this);
  // The lists are compared only when the generation has moved, and an unchanged list leaves the
  // strip alone.
  if (const int g = c.find<own_pictures>().generation(); g != own_generation_) {
    own_generation_ = g;
    if (c.gs.alive_col != built_) take_new_entries();
  }
  auto* strip = w().get_as<menu_mini_mask>(strip_);
  if (gate_or_dialog_open(w())) {
    // Set back on every step while something is open, so a hint comes no sooner than nine seconds
    // after it closes.
    arm(tm_hint, repeat_hint_frames);
    // A dialog over a drag ends the drag as a fling.
    if (strip && strip->md == 1) {
      strip->select = 0;
      strip->release_at(strip->mt_mouse_x);
    }
  }
  if (show_hand == 1 && strip && strip->scroll_spd == 0) {
    show_hand = 0;
    point_at_preview();
  }
  // Spoken on the first step after it is set, then emptied so that it is heard once.
  if (!hello.empty()) {
    c.voices().play(hello, 0);
    hello.clear();
  }
}

// Claims the key in every case. With a frozen button or an open dialog it does nothing more;
// otherwise it removes the hint's hand, so that none stays over the exit dialog, and opens that
// dialog in the middle of the view.
bool menu_control::on_back_key() {
  if (any_button_frozen(w())) return true;
  if (dialog_open(w())) return true;
  destroy_help_hands(w());
  show_hand = 0;
  auto& c = ctx(*this);
  open_dialog(c, "exit", c.gs.view_x + c.gs.game_width / 2, c.gs.view_y + c.gs.game_height / 2);
  return true;
}

void menu_control::describe(nlohmann::json& out) const {
  out["help_list"] = help_list;
  out["show_hand"] = show_hand;
  out["hello"] = hello;
  out["track_back_key"] = track_back_key;
  out["timer_hint"] = timer[tm_hint];
}

}  // namespace px
