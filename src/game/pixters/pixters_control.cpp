/*
 * Runs the pixters screen in two forms, introduction or gallery, chosen by a setting. The control
 * builds the scene, frame and progress bar, and a host object steers what happens inside the
 * picture. In the introduction, animation ends move the control's anim on, a zoom-out shrinks the
 * full-screen picture into its frame, four taps open four colours, and completed colouring starts
 * the search for a last pixter. Finding it leads, after two play commands, to the menu. Hosts
 * reach the control through a handle and share its counters and timers.
 */
#include "game/pixters/pixters_control.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/bg.hpp"
#include "game/coloring/help_hand.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_progress.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/mtPool.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/metrics/events.hpp"
#include "game/pixters/hidden_pixter.hpp"
#include "game/pixters/paint_pixter.hpp"
#include "game/pixters/pixters_background.hpp"
#include "game/ui/btnBack.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/seconds.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"

namespace px {
namespace {
void cancel(entity& e, int timer) {
  e.timer.at(static_cast<std::size_t>(timer)) = -1;
}

constexpr const auto& cv_cols = pixter_palette;
struct rect {
  double x0, y0, x1, y1;
};
// Tap boxes in the same order as the control's cv_num: box 0 belongs to pixter 7, then 8, 6 and 0.
// The two arrays must stay aligned.
constexpr std::array<rect, 4> cv_pos{
    {{242, 390, 309, 450}, {310, 350, 380, 420}, {390, 330, 450, 390}, {495, 355, 565, 415}}};
constexpr int hidden_colour = 15;
constexpr std::array<int, 18> intro_regions{0,  2,  4,  5,  7,  9,  10, 11, 12,
                                            13, 14, 15, 18, 20, 22, 23, 37, 59};
constexpr std::array<int, 22> gallery_regions{0,  1,  2,  4,  5,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 17, 18, 19, 20, 22, 23, 37, 59};
// Decides which pixters appear first when few colours are open: three open colours show pixters 0,
// 4 and 1.
constexpr std::array<int, 10> gallery_order{0, 4, 1, 5, 7, 6, 2, 3, 8, 9};

enum : int { red = 4, yellow = 7, green = 10, blue = 12 };
struct hint_pos {
  int region, colour;
  double x, y;
};
// Holds one entry for each region in intro_regions. hint() shows no hand for a region that is not
// listed here, so the two tables have to change together.
constexpr std::array<hint_pos, 18> intro_help_pos{{
    {0, blue, 371, 223},
    {2, green, 345, 298},
    {4, yellow, 475, 405},
    {5, green, 684, 303},
    {7, red, 432, 270},
    {9, green, 294, 302},
    {10, red, 40, 298},
    {11, red, 263, 277},
    {12, green, 59, 202},
    {13, green, 226, 177},
    {14, yellow, 163, 301},
    {15, blue, 344, 533},
    {18, red, 56, 492},
    {20, yellow, 148, 367},
    {22, green, 401, 416},
    {23, red, 610, 474},
    {37, blue, 158, 346},
    {59, red, 381, 318},
}};

void set_freeze(world& w, int v) {
  if (auto* pool = run_long_entity<mtPool>(w)) pool->mt_freeze = v;
}

// A bad index gives the uncoloured value instead of reading past the palette; a negative one turns
// into a huge unsigned number and fails the same test.
std::uint32_t palette(const game_context& c, int i) {
  const auto u = static_cast<std::size_t>(i);
  return u < c.gs.draw_colors.size() ? c.gs.draw_colors[u] : uncoloured;
}

// Drops the pictures of pixter d: its colour slots and its outlines, but for the kept ones.
void hide_pixter(paint_scene& s, int d, const std::vector<std::string>& keep = {}) {
  if (s.skeleton().empty()) return;
  auto& pose = s.skeleton().instance().pose();
  // The closing underscore ends the number, so a search for pixter 1 would not also match a slot
  // of pixter 10.
  const std::string a = "cvetik_" + std::to_string(d) + "_", b = "np_" + std::to_string(d) + "_";
  for (const auto& slot : s.slot_names()) {
    if (slot.rfind(a, 0) != 0 && slot.rfind(b, 0) != 0) continue;
    if (std::find(keep.begin(), keep.end(), slot) != keep.end()) continue;
    pose.remove_attachment(slot);
  }
}

// Only the "cvetik_" slots take the colour; the "np_" outlines stay as they are.
void tint_pixter(paint_scene& s, int d, std::uint32_t col) {
  if (s.skeleton().empty()) return;
  auto& pose = s.skeleton().instance().pose();
  const std::string a = "cvetik_" + std::to_string(d) + "_";
  for (const auto& slot : s.slot_names())
    if (slot.rfind(a, 0) == 0) pose.set_slot_colour(slot, skel::from_colour_integer(col));
}

// A pixter flies to the button of palette colour i, where the button stands now.
void fly_to_button(paint_scene& s, int i, const std::string& key, double x, double y) {
  auto& c = ctx(s);
  const auto col = palette(c, i);
  for (auto* b : s.w().all<paint_color>()) {
    if (b->col != col) continue;
    auto& p = s.w().create<paint_pixter>(x, y, paint_pixter::depth_flying);
    p.cv_type = pixter_get_type(key);
    p.col = col;
    p.targ = b->self();
    // Aims at the button's present position, since this flight does not turn the panel's page.
    p.targ_x = b->x;
    p.targ_y = b->y;
    p.start();
    return;
  }
  log_line("pixters: no button for colour " + std::to_string(i));
}

// Saves at once, so a colour already opened stays open if the introduction is broken off.
void open_colour(game_context& c, int i) {
  c.settings().set_colour_entry(static_cast<std::size_t>(i), "0");
  c.settings().save();
}

void start_search(paint_scene& s, pixters_control& pc) {
  // The search can be started by the completed picture, by the halfway command or by the late
  // timer; the flag lets the first one win, and the late timer is cancelled below.
  if (pc.search_started) return;
  auto& c = ctx(s);
  pc.search_started = true;
  cancel(pc, pixters_control::tm_search_late);
  c.voices().play("other_1", 4);
  pc.anim = "search";
  s.set_animation("search", true);
  c.effects().snd("snd_pixter_search");
  s.arm(paint_scene::tm_cue, 70);
}
}  // namespace

nlohmann::json intro_colors(const game_context& c) {
  nlohmann::json m = nlohmann::json::object();
  // All 128 keys get a value first, so a region missing from the list below starts uncoloured.
  for (int n = 0; n < 128; ++n) m[std::to_string(n)] = uncoloured;
  const std::vector<std::pair<int, int>> known{
      {1, 20},
      {5, 10},
      {7, 16},
      {9, 10},
      {10, 16},
      {11, 16},
      {12, 9},
      {13, 9},
      {14, 7},
      {15, 12},
      {16, 4},
      {18, 2},
      {23, 19},
      {36, 20},
      {37, 12},
      {44, 20},
      {46, 0},
      {48, 16},
      {50, 5},
      {51, 10},
      // Ours: the regions the child colours later keep the colour the hints ask for.
      {0, 12},
      {2, 10},
      {4, 7},
      {20, 7},
      {22, 10},
      {59, 4}};
  for (auto [n, i] : known) m[std::to_string(n)] = palette(c, i);
  return m;
}

void pixters_control::on_create() {
  auto& c = ctx(*this);
  auto& wd = w();
  // Set before the scene is created because the hosts' setup() builds the layout from this name.
  c.gs.scene = "pixters";
  intro = c.settings().pixt_intro();
  fit_counter = 0;
  fit_speed = 0.06;
  // These values make the snapshot's window fill the screen. The 714 by 403 hole becomes about
  // 1442 by 798, with its centre near (510, 282), close to the middle of the layout.
  scl_x = 2.02;
  scl_y = 1.98;
  surf_x = 779;
  surf_y = 154;
  if (intro) {
    // The introduction starts with every colour locked; the taps on the pixters then set entries
    // back to "0" one at a time.
    for (std::size_t i = 0; i < c.settings().colour_count(); ++i)
      c.settings().set_colour_entry(i, "1");
    // The touch pool stays frozen until the zoom-out ends, or until on_destroy() if the screen
    // closes earlier.
    set_freeze(wd, 1);
  }
  // The introduction's scene starts in the middle of the screen, while the gallery's stands at
  // once where the zoom-out would leave it, at (380, 354).
  auto& s = intro ? wd.create<paint_scene>(512, 288, -2, std::make_unique<pixters_intro_host>(self()))
                  : wd.create<paint_scene>(380, 354, -2,
                                           std::make_unique<pixters_gallery_host>(self()));
  scene = s.self();
  // The picture shows once the snapshot of the layout around it is taken.
  if (intro) s.visible = false;
  auto& frame = wd.create<paint_frame>(380, 335, -3);
  frame_ = frame.self();
  s.set_frame(frame_);
  auto& progress = wd.create<paint_progress>(24, 108, -2);
  progress.scene = s.self();
  progress_ = progress.self();
  loadSprite(c, "coloring/button_color.png", "spr_col_btn_shade");
  loadSprite(c, "coloring/button_color_base.png", "spr_col_btn_base");
  loadSprite(c, "coloring/color_ind.png", "spr_col_btn_ind");
  loadSprite(c, "pixters/lock.png", "spr_col_btn_lock");

  if (intro) {
    c.gs.draw_col = 0;
    create_intro_palette_panel(c, frame);
    for (int d = 0; d < 10; ++d)
      tint_pixter(s, d, palette(c, cv_cols[static_cast<std::size_t>(d)]));
    s.start_from(intro_colors(c));
    // Comes one tick after tm_open. Until it fires the scene is invisible, and build_snapshot() is
    // what shows it.
    arm(tm_snapshot, 2);
  } else {
    create_palette_panel(c, frame);
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < c.gs.draw_colors.size(); ++i)
      if (c.settings().colour_open(i)) open.push_back(c.gs.draw_colors[i]);
    // Shuffling the open colours gives the pixters a new mix of colours on each visit.
    wd.rng().shuffle(open);
    std::vector<int> shown(gallery_order.begin(), gallery_order.end());
    // Keeps the list no longer than the open colours, so open[k++] below cannot run past its end.
    // With more than ten open, all ten pixters show and some colours go unused.
    if (shown.size() > open.size()) shown.resize(open.size());
    std::size_t k = 0;
    for (int d = 0; d < 10; ++d) {
      if (std::find(shown.begin(), shown.end(), d) != shown.end()) {
        tint_pixter(s, d, open[k++]);
      } else {
        hide_pixter(s, d);
      }
    }
    s.count_only(gallery_regions);
  }
  arm(tm_open, 1);
}

void pixters_control::on_timer(int n) {
  auto& c = ctx(*this);
  auto* s = w().get_as<paint_scene>(scene);
  if (!s) return;
  switch (n) {
    case tm_open:
      c.effects().snd("snd_pixters_action");
      if (intro) c.voices().play("coloring_cvetiki_intro_1", 0);
      break;
    case tm_wash:
      washing = true;
      break;
    case tm_voice_2:
      c.voices().play("coloring_cvetiki_intro_2", 0);
      break;
    case tm_find_hint:
      // Points at the first pixter not yet found, in box order, with the hand at the box's centre:
      // (275.5, 420) for box 0. The timer is armed again only when one is left, so the reminders
      // end by themselves.
      for (std::size_t i = 0; i < cv_num.size(); ++i) {
        if (cv_num[i] < 0) continue;
        destroy_help_hands(w());
        const auto& r = cv_pos[i];
        w().create<help_hand>((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, -10);
        arm(tm_find_hint, seconds(8));
        c.voices().play("coloring_find_pixters", 1);
        break;
      }
      break;
    case tm_snapshot:
      build_snapshot();
      break;
    case tm_search_late:
      // The halfway line never came (a louder line held the voice): search anyway.
      start_search(*s, *this);
      break;
    default:
      break;
  }
}

void pixters_control::on_step() {
  auto* s = w().get_as<paint_scene>(scene);
  if (!s || !intro) return;
  // Calls clear_last() on every third step until the hit count reaches zero, then ends the
  // blinking. The slow pace makes the colours go one after another.
  if (washing) {
    if (s->regions().scene_hit_cnt <= 0) {
      washing = false;
      s->end_blink();
    } else if (++wash_wait >= 3) {
      wash_wait = 0;
      s->clear_last();
    }
  }
  // Zero means no zoom is running; animation_end() sets the first step of 0.06. Each step then
  // adds a little less, so the movement slows down and reaches 1 after 26 steps. The decrease is
  // finely balanced: with 0.0021 instead of 0.0019 the counter would turn back near 0.95 and the
  // zoom would never finish.
  if (fit_counter > 0) {
    fit_counter = std::min(1.0, fit_counter + fit_speed);
    fit_speed -= 0.0019;
    const double t = fit_counter;
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    // Scene and snapshot follow the same t, which keeps the picture inside the frame's hole.
    // Halfway, the scene stands at (446, 321) with scale 0.85.
    s->x = lerp(512, 380);
    s->y = lerp(288, 354);
    s->set_scale(lerp(1, 0.7));
    s->set_window({lerp(-208, 23), lerp(-113, 152), lerp(1232, 736), lerp(688, 556)});
    scl_x = lerp(2.02, 1);
    scl_y = lerp(1.98, 1);
    surf_x = lerp(779, 512);
    surf_y = lerp(154, 288);
    // At full count the snapshot lies exactly over the real layout, so the panel can be shown and
    // the snapshot freed in the same step without a visible change.
    if (t >= 1) {
      set_freeze(w(), 0);
      fit_counter = 0;
      show_panel(true);
      for (auto* b : w().all<pixters_background>()) w().destroy(*b);
      drop_snapshot();
    }
  }
}

// Covers a screen closed during the introduction; after a finished zoom-out both calls change
// nothing.
void pixters_control::on_destroy() {
  set_freeze(w(), 0);
  drop_snapshot();
}

void pixters_control::build_snapshot() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  auto* s = w().get_as<paint_scene>(scene);
  auto* frame = w().get_as<paint_frame>(frame_);
  auto* bar = w().get_as<paint_progress>(progress_);
  auto* back = run_long_entity<bg>(w());
  // Drawn at the game image's own density (within reason), so that the shrinking layout is
  // as sharp as the real one that replaces it.
  const double k =
      c.gs.game_height > 0 ? std::clamp(r.port_height() / c.gs.game_height, 1.0, 2.0) : 1.0;
  // Sizes are layout units times the density. If k is 2, the layout surface is 2048 by 1150 and
  // the whole one 2880 by 1600.
  const int layout_w = static_cast<int>(std::lround(1024 * k));
  const int layout_h = static_cast<int>(std::lround(575 * k));
  const int whole_w = static_cast<int>(std::lround(1440 * k));
  const int whole_h = static_cast<int>(std::lround(800 * k));
  const int layout = r.surface_create(layout_w, layout_h);
  const int whole = r.surface_create(whole_w, whole_h);
  // Both surfaces are needed. If either fails, snapshot stays -1 and on_draw() draws nothing, but
  // the steps after this block still run, so the introduction goes on without the shrinking frame.
  if (layout >= 0 && whole >= 0) {
    r.push_target(layout);
    r.clear_zero();
    // The projection is in layout units, so the entities draw at their usual coordinates whatever
    // the density.
    r.set_projection({0, 0, 1024, 575});
    // Called directly, the entities are painted in this order and without regard to their depths:
    // the background first, the buttons last, on top of the frame.
    if (back) back->on_draw();
    if (bar) bar->on_draw();
    if (frame) frame->on_draw();
    for (auto* e : w().all<paint_color>()) e->on_draw();
    r.pop_target();

    r.push_target(whole);
    r.clear_zero();
    r.set_projection({0, 0, 1440, 800});
    // The background is drawn again here to fill the margins around the layout, which are seen
    // while the zoom-out is under way.
    if (back && r.sprite_exists(back->spr)) r.draw_sprite(back->spr, 0, 720, 400);
    // The layout sits in the middle, (1440 - 1024) / 2 = 208 units from the left, and scaling by 1
    // / k brings its pixels back to units.
    r.draw_surface_ext(layout, 208, 112, 1 / k, 1 / k, gfx::c_white, 1);
    // Copied without blending, the frame's empty window makes a hole through which the
    // scene shows.
    if (frame && r.sprite_exists(frame->sprite_index)) {
      const auto saved = r.blend();
      r.set_blend(gfx::blend_mode::off);
      r.draw_sprite_part_ext(frame->sprite_index, 0, 12, 51, 714, 403, 230, 263, 1, 1, gfx::c_white,
                             1);
      r.set_blend(saved);
    }
    r.pop_target();
    // Kept as the surface itself: reading it back into a sprite would stall the frame.
    snapshot = whole;
    snapshot_density = k;
  } else {
    log_line("pixters: no surface for the snapshot");
    if (whole >= 0) r.surface_free(whole);
  }
  // The layout has been copied into the whole picture by now, so it is freed on success and on
  // failure alike.
  if (layout >= 0) r.surface_free(layout);
  w().create<pixters_background>(0, 0, 0);
  // Shown only now, with the white background behind it and the real panel hidden, so the picture
  // stands alone on the screen.
  if (s) s->visible = true;
  show_panel(false);
}

// May be called repeatedly: the -1 marks the surface as gone, so it is not freed twice.
void pixters_control::drop_snapshot() {
  if (snapshot >= 0) ctx(*this).gfx().surface_free(snapshot);
  snapshot = -1;
}

void pixters_control::on_draw() {
  // Before the zoom-out its window covers the widest screen: nothing of it would show.
  if (snapshot < 0 || fit_counter <= 0) return;
  auto& r = ctx(*this).gfx();
  // At the end of the zoom-out the scale is 1 and the centre (512, 288), so left is -208 and top
  // -112. That cancels the layout's offset of (208, 112) and puts it at (0, 0).
  const double k = snapshot_density;
  // Its centre (720, 400) stands at (surf_x, surf_y).
  const double left = surf_x - 720 * scl_x, top = surf_y - 400 * scl_y;
  // The second pass makes half-transparent pixels denser, 0.5 covering 0.75 with ordinary
  // blending, while the empty window stays empty.
  for (int i = 0; i < 2; ++i)
    r.draw_surface_ext(snapshot, left, top, scl_x / k, scl_y / k, gfx::c_white, 1);
}

void pixters_control::show_panel(bool on) {
  if (auto* e = w().get(frame_)) e->visible = on;
  if (auto* e = w().get(progress_)) e->visible = on;
  for (auto* e : w().all<paint_color>()) e->visible = on;
}

void pixters_control::describe(nlohmann::json& out) const {
  out["intro"] = intro;
  out["fit_counter"] = fit_counter;
  out["anim"] = anim;
  out["cv_num"] = cv_num;
  out["cv_count"] = cv_count;
  out["search_started"] = search_started;
  out["snapshot"] = snapshot >= 0;
}

// ---- The introduction's steps ----

pixters_control* pixters_intro_host::control(const paint_scene& s) const {
  return s.w().get_as<pixters_control>(control_);
}

paint_setup pixters_intro_host::setup(const game_context& c) const {
  return setup_for(paint_layout::pixters_intro, c.gs.scene, c.gs.scenarios_n);
}

paint_setup pixters_gallery_host::setup(const game_context& c) const {
  return setup_for(paint_layout::pixters_gallery, c.gs.scene, c.gs.scenarios_n);
}

// The gallery's steps leave anim at its initial "action_1", so the sound plays again at each
// animation end.
void pixters_gallery_host::animation_end(paint_scene& s) {
  auto* pc = s.w().get_as<pixters_control>(control_);
  if (pc && pc->anim == "action_1") ctx(s).effects().snd("snd_pixters_action");
}

// Works as a state machine on anim: "action_1" leads to "action_2" and then "idle", while "search"
// leads to "search_idle". The step from "idle" to "search" is taken by start_search(), not here.
void pixters_intro_host::animation_end(paint_scene& s) {
  auto* pc = control(s);
  if (!pc || !pc->intro) return;
  auto& c = ctx(s);
  if (pc->anim == "action_1") {
    pc->anim = "action_2";
    s.set_animation("action_2", true);
    c.effects().snd("snd_pixters_action_2");
    pc->arm(pixters_control::tm_wash, seconds(2));
    pc->arm(pixters_control::tm_voice_2, seconds(4));
  } else if (pc->anim == "action_2") {
    pc->anim = "idle";
    s.set_animation("idle", true);
    for (int i = 1; i <= 4; ++i) c.effects().snd("snd_intro_idle_" + std::to_string(i));
    c.voices().play("coloring_cvetiki_intro_3", 0);
    s.count_only(intro_regions);
    pc->arm(pixters_control::tm_find_hint, seconds(10));
    pc->fit_counter = pc->fit_speed;  // the zoom-out's first step
  } else if (pc->anim == "idle") {
    // The sound's number is the box index, not the pixter's number; tap() stops the sound under
    // the same name. Found pixters hold -1 and stay silent.
    for (std::size_t i = 0; i < pc->cv_num.size(); ++i)
      if (pc->cv_num[i] >= 0) c.effects().snd("anim_scene_pixters_idle_" + std::to_string(i));
  } else if (pc->anim == "search") {
    pc->anim = "search_idle";
    s.set_animation("search_idle", true);
    c.effects().snd("snd_pixter_search_idle");
  } else if (pc->anim == "search_idle") {
    c.effects().snd("snd_pixter_search_idle");
  }
}

// True means the tap is dealt with here, false leaves it to the scene. It returns false only when
// the control is gone, or between the fourth find and the search, when the picture may be
// coloured.
bool pixters_intro_host::tap(paint_scene& s, double x, double y) {
  auto* pc = control(s);
  if (!pc) return false;
  auto& c = ctx(s);
  // The hidden pixter shows itself only in the search, and only then can it be found: found
  // earlier, its two play calls would hand over to the menu before the four colours are open
  // and the picture is coloured. So a collision box before the search is no find.
  if (pc->search_started && !pc->brown_found) {
    if (!s.in_collision_box(x, y)) return true;
    pc->brown_found = true;
    open_colour(c, hidden_colour);
    // Without its collision box the skeleton can no longer be hit at this place.
    if (!s.skeleton().empty()) s.skeleton().instance().pose().remove_attachment("bbox");
    s.set_step(0);
    cancel(s, paint_scene::tm_cue);
    s.arm(paint_scene::tm_autoplay, seconds(2));
    fly_to_button(s, hidden_colour, "pixters", x, y);
    send_event_1st(c, "other", {"pixters", "open_brown", "intro"});
    c.effects().snd(cue::paint_pick);
    c.voices().play("color_open", 5, callback{s.self(), paint_scene::cmd_play});
    hide_pixter(s, 4);
    return true;
  }
  if (pc->search_started) return true;
  if (pc->cv_count >= 4) return false;
  int found = -1;
  for (std::size_t i = 0; i < pc->cv_num.size(); ++i) {
    const auto& r = cv_pos[i];
    // Edges count as inside, and the boxes do not overlap in x, so one tap finds at most one
    // pixter. A tap at (275, 420) hits box 0 and finds pixter 7.
    if (pc->cv_num[i] < 0 || x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) continue;
    found = pc->cv_num[i];
    pc->cv_num[i] = -1;
    c.sound().stop("anim_scene_pixters_idle_" + std::to_string(i));
  }
  // A miss is swallowed, so nothing can be coloured before all four are found.
  if (found < 0) return true;
  const int colour = cv_cols[static_cast<std::size_t>(found)];
  destroy_help_hands(s.w());
  pc->arm(pixters_control::tm_find_hint, seconds(8));
  open_colour(c, colour);
  c.effects().snd(cue::paint_pick);
  fly_to_button(s, colour, std::to_string(found) + "_", x, y);
  send_event_1st(c, "other", {"pixters", "pixter_intro", "pixter_tap"});
  // Pixter 7 keeps three of its outline slots when the rest of it disappears.
  if (found == 7)
    hide_pixter(s, 7, {"np_7_20", "np_7_22", "np_7_23"});
  else
    hide_pixter(s, found);
  if (++pc->cv_count == 4) {
    // The reminder was armed again a few lines above, so the fourth find has to cancel it before
    // the colouring hints take over.
    cancel(*pc, pixters_control::tm_find_hint);
    s.arm(paint_scene::tm_hint, seconds(2));
    c.voices().play("other_1", 4);
    s.image_speed = 0;
  } else {
    c.voices().play("color_open", 3);
  }
  return true;
}

void pixters_intro_host::hint(paint_scene& s, int n) {
  auto& c = ctx(s);
  c.voices().play("coloring_sc_1", 1);
  const auto it = std::find_if(intro_help_pos.begin(), intro_help_pos.end(),
                               [n](const hint_pos& h) { return h.region == n; });
  if (it == intro_help_pos.end()) return;
  destroy_help_hands(s.w());
  const auto col = palette(c, it->colour);
  // With the right colour already in hand, the hand only points at the region; otherwise it starts
  // on that colour's button and glides to the region.
  if (c.gs.draw_col == col) {
    s.w().create<help_hand>(it->x, it->y, -10);
    return;
  }
  for (auto* b : s.w().all<paint_color>()) {
    if (b->col != col) continue;
    auto& h = s.w().create<help_hand>(b->x, b->y, -10);
    h.mode = 1;
    h.glide_to(it->x, it->y);
    return;
  }
}

void pixters_intro_host::counted(paint_scene& s) {
  // Tests for equality, so colouring the twelfth region does not play the line again.
  if (s.regions().scene_hit_cnt != 11) return;
  ctx(s).voices().play("beach_end", 2, callback{s.self(), paint_scene::cmd_halfway});
  s.arm(paint_scene::tm_hint, seconds(12));
}

void pixters_intro_host::completed(paint_scene& s) {
  auto* pc = control(s);
  if (!pc) return;
  s.end_blink();
  cancel(s, paint_scene::tm_hint);
  // Step 1 says the halfway command has already come, so the search may start. Otherwise that
  // command starts it when it finds the picture complete, with the timer as the fallback.
  if (s.step() == 1) {
    // The same step later tells speak_cue() whether the pixter was announced, so it must return to
    // 0 or the announcement would be skipped.
    s.set_step(0);
    start_search(s, *pc);
  } else {
    // Should "beach_end" never have started, its end never comes: the search comes anyway.
    pc->arm(pixters_control::tm_search_late, seconds(10));
  }
}

bool pixters_intro_host::command(paint_scene& s, int n) {
  // Other commands are left to the caller. The two handled here return true even when nothing can
  // be done, so they are not passed on.
  if (n != paint_scene::cmd_play && n != paint_scene::cmd_halfway) return false;
  auto* pc = control(s);
  if (!pc || !pc->intro) return true;
  if (n == paint_scene::cmd_halfway) {
    if (s.regions().complete() && s.regions().scene_col_cnt > 0 && pc->anim == "idle")
      start_search(s, *pc);
    else
      s.set_step(1);
    return true;
  }
  // Play commands count only after the last pixter is found: the first sets the step, the second
  // saves the picture and leaves for the menu.
  if (!pc->brown_found) return true;
  if (++pc->play_calls == 1) {
    s.set_step(1);
    return true;
  }
  if (pc->play_calls == 2) {
    s.save();
    // The introduction is done from here on, whatever comes before the menu settles (the age
    // gate's detour, a closed window): the next launch must not play it again.
    auto& c = ctx(s);
    c.gs.intro_done = 1;
    c.settings().set_pixt_intro(0);
    room_goto_ext(c, rm_menu, 0, 1);
  }
  return true;
}

void pixters_intro_host::cue(paint_scene& s) {
  auto* pc = control(s);
  // Once the pixter is found this returns before the timer is armed again, which ends the
  // ten-second round of cues.
  if (!pc || !pc->intro || !pc->search_started || pc->brown_found) return;
  hidden_pixter::speak_cue(s);
  s.arm(paint_scene::tm_cue, seconds(10));
}

void create_pixters(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  // The back button exists only in the gallery, so the introduction offers no such way out.
  if (!c.settings().pixt_intro()) w.create<btnBack>(62, 50, -10);
  w.create<pixters_control>(-500, -500, -10);
}

}  // namespace px
