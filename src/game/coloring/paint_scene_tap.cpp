// What a tap does to the picture: the hit test on the identification image, the spreading
// fill, progress and completion; clearing the last colour again; the hint that blinks an
// uncoloured region when the child waits.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>

#include "game/content/catalogue.hpp"
#include "game/coloring/hit_test.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/help_hand.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_ini.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

constexpr int seconds(double s) { return static_cast<int>(s * 60); }
constexpr int hint_delay = seconds(8);

void cancel(entity& e, int timer) { e.timer.at(static_cast<std::size_t>(timer)) = -1; }

bool on_pixters(paint_host host) {
  return host == paint_host::pixters_intro || host == paint_host::pixters_gallery;
}

const paint_extensions& extensions(const game_context& c) {
  static const paint_extensions none;
  const auto* e = c.find<paint_extensions>();
  return e ? *e : none;
}
}  // namespace

std::string paint_scene::counted_name() const {
  return scene_metric_name(ctx(*this)) + "_" + std::to_string(t.scene_col_cnt);
}

// Ends the blink for good: its count stops too, so a tap's colour is not washed back to white
// when the count would have run out.
void paint_scene::end_blink() {
  const auto n = static_cast<std::size_t>(help_targ);
  if (n < region_count && t.colors[n] == uncoloured) {
    t.set_target(help_targ, uncoloured);
    t.col_mix[n] = 0;
  }
  help_show = false;
  help_count = 0;
}

// The picture's progress in the settings: a story page counts once, and the story is complete
// with its last page; a single picture is complete or not.
void paint_scene::record_progress() {
  auto& c = ctx(*this);
  auto& settings = c.settings();
  if (host == paint_host::scenarios && t.complete()) {
    const int count = settings.story_pages(c.gs.scene);
    if (count <= c.gs.scenarios_n) {
      settings.set_story_pages(c.gs.scene, count + 1);
      if (count + 1 == scenarios_get_count(c.gs.scene)) settings.set_completed(c.gs.scene, 1);
    }
  }
  if (host == paint_host::coloring) settings.set_completed(c.gs.scene, t.complete() ? 1 : 0);
}

void paint_scene::complete() {
  auto& c = ctx(*this);
  cancel(*this, tm_hint);
  if (host == paint_host::pixters_intro) {
    extensions(c).each([this](paint_extension& e) { e.intro_completed(*this); });
  } else {
    c.voices().play("other_1", 4);
    arm(tm_autoplay, seconds(3));
  }
  record_progress();
  record_finished_coloring(c, scene_metric_name(c));
}

bool paint_scene::pixter_in_play() const {
  return ctx(*this).settings().pixter(ctx(*this).gs.scene) == 1 && cv_col_n >= 0;
}

bool paint_scene::in_collision_box(double x, double y) const {
  if (skeleton().empty()) return false;
  const skel::placement at{static_cast<float>(this->x), static_cast<float>(this->y),
                           static_cast<float>(image_xscale), static_cast<float>(image_yscale),
                           0};
  const auto box = skeleton().instance().pose().collision_box(at);
  return box && box->contains(static_cast<float>(x), static_cast<float>(y));
}

// The skeleton slot that names region n: "slot_<n>_x" reads as "slot<n>_x", cut at its "_".
bool paint_scene::has_slot_named(int n) const {
  const std::string want = "slot" + std::to_string(n);
  for (std::string name : slot_list) {
    if (name.size() > 4 && name[4] == '_') name.erase(4, 1);
    name = name.substr(0, name.find('_'));
    if (name == want) return true;
  }
  return false;
}

int paint_scene::hit_test(double x, double y) {
  auto& c = ctx(*this);
  if (sprite_index < 0) return -1;
  auto& r = c.gfx();
  constexpr int size = near_size;
  constexpr int image = hit_surface_size;
  if (surf_near < 0 || !r.surface_exists(surf_near)) surf_near = r.surface_create(size, size);
  if (surf_near < 0) return -1;

  // The identification image is drawn only where the window lies: the same pixels as the
  // window of a whole 1024 x 1024 image, without drawing and clearing all of it.
  const int left = static_cast<int>(std::floor(x)) - size / 2;
  const int top = static_cast<int>(std::floor(y)) - size / 2;
  const int shader = r.shader("shd_hit");
  if (!r.push_target(surf_near)) return -1;
  r.set_projection({double(left), double(top), double(size), double(size)});
  r.clear_zero();
  if (shader >= 0) r.shader_set(shader);
  draw_picture(image_index);
  r.flush();
  if (shader >= 0) r.shader_reset();
  r.pop_target();

  gfx::rgba_image window;
  if (!r.surface_read(surf_near, 0, 0, size, size, window)) return -1;
  // Outside the 1024 x 1024 image nothing is drawn.
  for (int wy = 0; wy < size; ++wy)
    for (int wx = 0; wx < size; ++wx) {
      const int ix = left + wx, iy = top + wy;
      if (ix < 0 || iy < 0 || ix >= image || iy >= image) std::fill_n(window.at(wx, wy), 4, 0);
    }
  near_buffer = std::move(window.pixels);
  hit_counters counts;
  const int n = hit_test_window(near_buffer, near_start, near_end, t.prest_slots, counts);
  total = counts.total;
  inner = counts.inner;
  return n;
}

void paint_scene::tap(double x, double y) {
  auto& c = ctx(*this);
  touch_x = x;
  touch_y = y;
  if (help_show) end_blink();
  // The hidden pixter (coloring) and the introduction (pixters) test the tap first.
  if (host == paint_host::coloring || host == paint_host::pixters_intro) {
    if (extensions(c).any([&](paint_extension& e) { return e.tap(*this, x, y); })) return;
  }
  if (c.gs.draw_col == 0) return;
  const int n = hit_test(x, y);
  if (n < 0 || n >= region_count) return;
  if (t.colors[static_cast<std::size_t>(n)] == c.gs.draw_col) return;
  apply_colour(n, x, y);
}

void paint_scene::apply_colour(int n, double x, double y) {
  auto& c = ctx(*this);
  const auto i = static_cast<std::size_t>(n);
  log_line("Coloring slot " + std::to_string(n));
  c.effects().snd(cue::paint_fill);

  // The new colour spreads as a disc from the finger over the previous one.
  const std::uint32_t before = t.colors[i];
  fade_idx = n;
  fade_col = {static_cast<float>(before & 0xff) / 255.0f,
                static_cast<float>((before >> 8) & 0xff) / 255.0f,
                static_cast<float>((before >> 16) & 0xff) / 255.0f};
  fade_rad = 8;
  fade = true;
  fade_posx = x;
  fade_posy = y;

  t.colors[i] = c.gs.draw_col;
  t.set_target(n, c.gs.draw_col);
  t.col_mix[i] = 1;
  if (host != paint_host::pixters_intro) arm(tm_save, seconds(1));

  // A fade still running on this region would paint over the new colour.
  for (std::size_t k = clean_targ.size(); k-- > 0;) {
    if (clean_targ[k] != n) continue;
    clean_targ.erase(clean_targ.begin() + static_cast<std::ptrdiff_t>(k));
    clean_count.erase(clean_count.begin() + static_cast<std::ptrdiff_t>(k));
    clean_color.erase(clean_color.begin() + static_cast<std::ptrdiff_t>(k));
  }

  send_event_1st(c, "other", {"colored", counted_name()});
  w().run_command(clear_button_, paint_btn_clear::cmd_activate);
  destroy_help_hands(w());
  extensions(c).each([this](paint_extension& e) { e.coloured(*this); });

  if (t.scene_hit_t[i] == 1) {
    t.scene_hit_t[i] = 0;
    t.scene_tap_hist.push_back(n);
    ++t.scene_hit_cnt;
    if (t.complete()) {
      complete();
    } else {
      arm(tm_hint, hint_delay);
      if (host == paint_host::pixters_intro)
        extensions(c).each([this](paint_extension& e) { e.intro_counted(*this); });
    }
  } else if (!t.complete()) {
    arm(tm_hint, hint_delay);
  }
}

void paint_scene::clear_last() {
  auto& c = ctx(*this);
  if (running() && host != paint_host::pixters_intro) on_command(cmd_stop);
  if (t.scene_tap_hist.empty()) return;
  const int n = t.scene_tap_hist.back();
  t.scene_tap_hist.pop_back();
  const auto i = static_cast<std::size_t>(n);

  clean_count.push_back(clean_time);
  clean_color.push_back(t.colors[i]);
  clean_targ.push_back(n);
  t.colors[i] = uncoloured;

  if (!on_pixters(host)) {
    send_event_1st(c, "other", {"cleared", counted_name()});
    arm(tm_save, 1);
    if (c.settings().completed(c.gs.scene) == 1) c.settings().set_completed(c.gs.scene, 0);
    w().run_command(next_button_, paint_btn_next::cmd_reset);
  }

  t.scene_hit_t[i] = 1;
  --t.scene_hit_cnt;
  cancel(*this, paint_scene::tm_autoplay);
  arm(tm_hint, hint_delay);

  if (t.scene_hit_cnt <= 0 && c.maps.usable()) {
    cancel(*this, paint_scene::tm_save);
    const auto picture = c.paths.save_picture(c.gs.scene);
    std::error_code ec;
    if (!picture.empty()) std::filesystem::remove(picture, ec);
    log_line("clear_images");
    saved = nlohmann::json::object();
    const auto file = c.paths.save_map(c.gs.scene);
    std::string error;
    if (file.empty() || !c.maps.save(file, saved, error))
      log_line("save map not emptied: " + c.gs.scene + " " + error);
  }
}

void paint_scene::tap_step() {
  // Three dark pulses over 60 frames on the hinted region.
  if (help_count > 0) {
    const auto n = static_cast<std::size_t>(help_targ);
    const double v =
        std::abs(std::sin(9.0 * help_count * std::numbers::pi / 180.0)) * 0.6;
    if (n < region_count) {
      const auto shade = static_cast<float>(1 - v);
      t.col_tar[3 * n] = t.col_tar[3 * n + 1] = t.col_tar[3 * n + 2] = shade;
      t.col_mix[n] = static_cast<float>(v);
    }
    if (--help_count == 0) {
      end_blink();
      arm(tm_hint, hint_delay);
    }
  }

  for (std::size_t k = 0; k < clean_count.size();) {
    const int n = clean_targ[k];
    const double a = static_cast<double>(--clean_count[k]) / std::max(1, clean_time);
    if (n >= 0 && n < region_count) {
      const auto i = static_cast<std::size_t>(n);
      const std::uint32_t col = clean_color[k];
      for (int ch = 0; ch < 3; ++ch) {
        const double byte = static_cast<double>((col >> (8 * ch)) & 0xff);
        t.col_tar[3 * i + static_cast<std::size_t>(ch)] =
            static_cast<float>((255.0 + (byte - 255.0) * a) / 255.0);
      }
      t.col_mix[i] = static_cast<float>(a);
    }
    if (clean_count[k] <= 0) {
      const auto at = static_cast<std::ptrdiff_t>(k);
      clean_count.erase(clean_count.begin() + at);
      clean_color.erase(clean_color.begin() + at);
      clean_targ.erase(clean_targ.begin() + at);
    } else {
      ++k;
    }
  }
}

void paint_scene::hint_fired() {
  auto& c = ctx(*this);
  if (running()) return;
  for (int n = 0; n < region_count; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!t.prest_slots[i] || t.colors[i] != uncoloured) continue;
    log_line("HELP FOR INDEX: " + std::to_string(n));
    if (!has_slot_named(n)) continue;
    help_show = true;
    help_targ = n;
    help_count = 60;
    switch (host) {
      case paint_host::coloring:
        c.voices().play(pixter_in_play() ? "coloring_blocked_color_2" : "coloring_info", 1);
        break;
      case paint_host::scenarios:
        c.voices().play("coloring_info", 1);
        break;
      case paint_host::pixters_intro:
        extensions(c).each([&](paint_extension& e) { e.intro_hint(*this, n); });
        break;
      case paint_host::pixters_gallery:
        break;
    }
    return;
  }
}

}  // namespace px
