/*
 * Turns presses into coloured regions and takes the colours off again, working on the state of the
 * paint_scene it is given. A press goes from paint_tap through the hit test to paint_apply_colour,
 * which stores the colour, starts the spreading fill and counts the region. paint_clear_last pops
 * the history that counting built, so scene_hit_t, scene_tap_hist and scene_hit_cnt have to change
 * together. paint_tap_step then animates hint and clearing through col_tar and col_mix, while
 * colors already holds the final value. Timers on the scene drive the save, the hint and the
 * autoplay, and its host selects the differences between screens.
 */
#include "game/coloring/paint_tap.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>

#include "game/coloring/catalogue.hpp"
#include "game/coloring/hit_test.hpp"
#include "game/coloring/paint_links.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_ini.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

// Timers count frames at 60 a second, so seconds(8) is 480.
constexpr int seconds(double s) { return static_cast<int>(s * 60); }
constexpr int hint_delay = seconds(8);

void hint_after_8s(paint_scene& s) { s.arm(paint_scene::tm_hint, hint_delay); }
void cancel(paint_scene& s, int timer) { s.timer.at(static_cast<std::size_t>(timer)) = -1; }

std::string counted_name(paint_scene& s) {
  return scene_metric_name(ctx(s)) + "_" + std::to_string(s.t.scene_col_cnt);
}

// Returns a reference into the settings, so assigning through it changes them. A missing or
// non-object entry becomes an empty object first.
nlohmann::json& settings_object(game_context& c, const char* key) {
  auto& m = c.gs.setting[key];
  if (!m.is_object()) m = nlohmann::json::object();
  return m;
}

// A missing key or a value that is not a number reads as 0, which callers take as no progress.
int settings_int(const nlohmann::json& m, const std::string& key) {
  auto it = m.find(key);
  return it != m.end() && it->is_number() ? it->get<int>() : 0;
}

bool on_pixters(const paint_scene& s) {
  return s.host == paint_host::pixters_intro || s.host == paint_host::pixters_gallery;
}

void end_blink(paint_scene& s) {
  const auto n = static_cast<std::size_t>(s.help_targ);
  // A negative help_targ becomes a huge unsigned number and fails this test too.
  if (n < region_count) {
    s.t.set_target(s.help_targ, uncoloured);
    s.t.col_mix[n] = 0;
  }
  s.help_show = false;
}

void complete(paint_scene& s) {
  auto& c = ctx(s);
  // A finished picture has no region left to hint at.
  cancel(s, paint_scene::tm_hint);
  if (s.host == paint_host::pixters_intro) {
    paint_intro_completed(s);
  } else {
    paint_voice(c, "other_1", 4);
    s.arm(paint_scene::tm_autoplay, seconds(3));
  }
  if (s.host == paint_host::scenarios) {
    auto& counts = settings_object(c, "scenarios");
    const int count = settings_int(counts, c.gs.scene);
    // The count rises only if this page is not yet included. Page 0 with count 0 stores 1;
    // finishing page 0 again finds 1 <= 0 false and changes nothing. In a story of two pages, page
    // 1 raises the count to 2 and marks the story completed.
    if (count <= c.gs.scenarios_n) {
      counts[c.gs.scene] = count + 1;
      if (count + 1 == scenarios_get_count(c.gs.scene))
        settings_object(c, "completed")[c.gs.scene] = 1;
      save_setting(c);
    }
  }
  if (s.host == paint_host::coloring) {
    settings_object(c, "completed")[c.gs.scene] = 1;
    save_setting(c);
  }
  record_finished_coloring(c, scene_metric_name(c));
}

// The skeleton slot that names region n: "slot_<n>_x" reads as "slot<n>_x", cut at its "_".
bool has_slot_named(const paint_scene& s, int n) {
  const std::string want = "slot" + std::to_string(n);
  for (std::string name : s.slot_list) {
    if (name.size() > 4 && name[4] == '_') name.erase(4, 1);
    // The cut gives a whole name to compare, so region 1 does not match "slot12_a". A name without
    // "_" stays whole, as find returns npos.
    name = name.substr(0, name.find('_'));
    if (name == want) return true;
  }
  return false;
}

}  // namespace

int paint_hit_test(paint_scene& s, double x, double y) {
  auto& c = ctx(s);
  if (!c.gfx || s.sprite_index < 0) return -1;
  auto& r = *c.gfx;
  constexpr int size = paint_scene::near_size;
  constexpr int image = paint_scene::hit_surface_size;
  // The surface is kept between taps and made anew when the renderer no longer has it.
  if (s.surf_near < 0 || !r.surface_exists(s.surf_near)) s.surf_near = r.surface_create(size, size);
  if (s.surf_near < 0) return -1;

  // The identification image is drawn only where the window lies: the same pixels as the
  // window of a whole 1024 x 1024 image, without drawing and clearing all of it.
  const int left = static_cast<int>(std::floor(x)) - size / 2;
  // Floor keeps rounding in one direction for negative positions as well. With the window of 70, y
  // = 100.6 gives 100 - 35 = 65, so it covers rows 65 to 134.
  const int top = static_cast<int>(std::floor(y)) - size / 2;
  const int shader = r.shader("shd_hit");
  if (!r.push_target(s.surf_near)) return -1;
  // The projection keeps scene coordinates valid for the drawing, although the surface is only as
  // large as the window.
  r.set_projection({double(left), double(top), double(size), double(size)});
  r.clear_zero();
  if (shader >= 0) r.shader_set(shader);
  r.draw_sprite_ext(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, 0,
                    gfx::c_white, 1);
  // The batch must be drawn before the shader and the target are taken away.
  r.flush();
  if (shader >= 0) r.shader_reset();
  r.pop_target();

  gfx::rgba_image window;
  if (!r.surface_read(s.surf_near, 0, 0, size, size, window)) return -1;
  // Outside the 1024 x 1024 image nothing is drawn.
  for (int wy = 0; wy < size; ++wy)
    for (int wx = 0; wx < size; ++wx) {
      const int ix = left + wx, iy = top + wy;
      if (ix < 0 || iy < 0 || ix >= image || iy >= image) std::fill_n(window.at(wx, wy), 4, 0);
    }
  s.near_buffer = std::move(window.pixels);
  hit_counters counts;
  const int n = hit_test_window(s.near_buffer, s.near_start, s.near_end, s.t.prest_slots, counts);
  s.total = counts.total;
  s.inner = counts.inner;
  return n;
}

void paint_tap(paint_scene& s, double x, double y) {
  auto& c = ctx(s);
  s.touch_x = x;
  s.touch_y = y;
  // The blink ends before the new colour is set; afterwards end_blink would write the uncoloured
  // target over it.
  if (s.help_show) end_blink(s);
  if (s.host == paint_host::coloring && paint_pixter_tap(s, x, y)) return;
  if (s.host == paint_host::pixters_intro && paint_intro_tap(s, x, y)) return;
  // The host's own tests come first, so they still receive taps while draw_col is 0.
  if (c.gs.draw_col == 0) return;
  const int n = paint_hit_test(s, x, y);
  if (n < 0 || n >= region_count) return;
  // Tapping a region with the colour it already has plays no sound and causes no save or event.
  if (s.t.colors[static_cast<std::size_t>(n)] == c.gs.draw_col) return;
  paint_apply_colour(s, n, x, y);
}

void paint_apply_colour(paint_scene& s, int n, double x, double y) {
  auto& c = ctx(s);
  const auto i = static_cast<std::size_t>(n);
  log_line("Coloring slot " + std::to_string(n));
  paint_snd(c, "snd_paint_fill");

  // The new colour spreads as a disc from the finger over the previous one.
  const std::uint32_t before = s.t.colors[i];
  s.fade_idx = n;
  // The lowest byte is the first component: 0x0080ff gives 1, about 0.5 and 0. The old colour has
  // to be read before colors[i] is overwritten below.
  s.fade_col = {static_cast<float>(before & 0xff) / 255.0f,
                static_cast<float>((before >> 8) & 0xff) / 255.0f,
                static_cast<float>((before >> 16) & 0xff) / 255.0f};
  s.fade_rad = 8;
  s.fade = true;
  s.fade_posx = x;
  s.fade_posy = y;

  s.t.colors[i] = c.gs.draw_col;
  s.t.set_target(n, c.gs.draw_col);
  s.t.col_mix[i] = 1;
  // The introduction's fills start no save; other hosts save 60 frames after one.
  if (s.host != paint_host::pixters_intro) s.arm(paint_scene::tm_save, seconds(1));

  // A fade still running on this region would paint over the new colour.
  for (std::size_t k = s.clean_targ.size(); k-- > 0;) {
    // Walking backwards lets an erase shift only entries already visited. The three lists are
    // parallel and must lose the same index.
    if (s.clean_targ[k] != n) continue;
    s.clean_targ.erase(s.clean_targ.begin() + static_cast<std::ptrdiff_t>(k));
    s.clean_count.erase(s.clean_count.begin() + static_cast<std::ptrdiff_t>(k));
    s.clean_color.erase(s.clean_color.begin() + static_cast<std::ptrdiff_t>(k));
  }

  send_event_1st(c, "other", {"colored", counted_name(s)});
  paint_clear_button_activate(s.w());
  destroy_help_hands(s.w());

  // 1 means the region has not been counted yet. Recolouring a counted one changes neither the
  // count nor the history.
  if (s.t.scene_hit_t[i] == 1) {
    s.t.scene_hit_t[i] = 0;
    s.t.scene_tap_hist.push_back(n);
    ++s.t.scene_hit_cnt;
    if (s.t.complete()) {
      complete(s);
    } else {
      hint_after_8s(s);
      if (s.host == paint_host::pixters_intro) paint_intro_counted(s);
    }
  } else if (!s.t.complete()) {
    hint_after_8s(s);
  }
}

void paint_clear_last(paint_scene& s) {
  auto& c = ctx(s);
  if (s.running() && s.host != paint_host::pixters_intro) s.on_command(paint_scene::cmd_stop);
  if (s.t.scene_tap_hist.empty()) return;
  // The history follows the first colouring of each region. After regions 4, 9 and 4 again it
  // holds 4, 9, so 9 is cleared first.
  const int n = s.t.scene_tap_hist.back();
  s.t.scene_tap_hist.pop_back();
  const auto i = static_cast<std::size_t>(n);

  s.clean_count.push_back(s.clean_time);
  // The fade starts from this colour, so it is taken before the region becomes uncoloured.
  s.clean_color.push_back(s.t.colors[i]);
  s.clean_targ.push_back(n);
  s.t.colors[i] = uncoloured;

  if (!on_pixters(s)) {
    send_event_1st(c, "other", {"cleared", counted_name(s)});
    s.arm(paint_scene::tm_save, 1);
    auto& completed = settings_object(c, "completed");
    if (settings_int(completed, c.gs.scene) == 1) {
      completed[c.gs.scene] = 0;
      save_setting(c);
    }
    paint_next_button_reset(s.w());
  }

  // The region can count again, which keeps the number of open regions in step with the reduced
  // count.
  s.t.scene_hit_t[i] = 1;
  --s.t.scene_hit_cnt;
  // complete may have armed the autoplay, and the picture is no longer complete.
  cancel(s, paint_scene::tm_autoplay);
  hint_after_8s(s);

  if (s.t.scene_hit_cnt <= 0) {
    // The empty map is written right here, so the pending save is dropped.
    cancel(s, paint_scene::tm_save);
    const auto picture = c.paths.save_picture(c.gs.scene);
    std::error_code ec;
    // With the error code, remove does not throw, and a file that does not exist is no error.
    if (!picture.empty()) std::filesystem::remove(picture, ec);
    log_line("clear_images");
    s.saved = nlohmann::json::object();
    const auto file = c.paths.save_map(c.gs.scene);
    std::string error;
    if (file.empty() || !c.maps.save(file, s.saved, error))
      log_line("save map not emptied: " + c.gs.scene + " " + error);
  }
}

void paint_tap_step(paint_scene& s) {
  // Three dark pulses over 60 frames on the hinted region.
  if (s.help_count > 0) {
    const auto n = static_cast<std::size_t>(s.help_targ);
    // Sixty frames of 9 degrees make 540, three half waves. At count 50 the sine of 450 degrees is
    // 1, so v is 0.6 and the shade 0.4; at 60 and 40 v is 0.
    const double v =
        std::abs(std::sin(9.0 * s.help_count * std::numbers::pi / 180.0)) * 0.6;
    if (n < region_count) {
      const auto shade = static_cast<float>(1 - v);
      s.t.col_tar[3 * n] = s.t.col_tar[3 * n + 1] = s.t.col_tar[3 * n + 2] = shade;
      s.t.col_mix[n] = static_cast<float>(v);
    }
    if (--s.help_count == 0) {
      end_blink(s);
      hint_after_8s(s);
    }
  }

  for (std::size_t k = 0; k < s.clean_count.size();) {
    const int n = s.clean_targ[k];
    // The share of the old colour left, from 14/15 in the first frame of a clean_time of 15 down
    // to 0. The max prevents a division by zero.
    const double a = static_cast<double>(--s.clean_count[k]) / std::max(1, s.clean_time);
    if (n >= 0 && n < region_count) {
      const auto i = static_cast<std::size_t>(n);
      const std::uint32_t col = s.clean_color[k];
      for (int ch = 0; ch < 3; ++ch) {
        const double byte = static_cast<double>((col >> (8 * ch)) & 0xff);
        // Blends from the old colour to white: a byte of 105 at a = 2/3 gives 255 - 100 = 155, and
        // at a = 0 it is 255.
        s.t.col_tar[3 * i + static_cast<std::size_t>(ch)] =
            static_cast<float>((255.0 + (byte - 255.0) * a) / 255.0);
      }
      s.t.col_mix[i] = static_cast<float>(a);
    }
    // After an erase the next entry has moved to index k, so k advances only when nothing was
    // removed.
    if (s.clean_count[k] <= 0) {
      const auto at = static_cast<std::ptrdiff_t>(k);
      s.clean_count.erase(s.clean_count.begin() + at);
      s.clean_color.erase(s.clean_color.begin() + at);
      s.clean_targ.erase(s.clean_targ.begin() + at);
    } else {
      ++k;
    }
  }
}

void paint_hint_fired(paint_scene& s) {
  auto& c = ctx(s);
  if (s.running()) return;
  for (int n = 0; n < region_count; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // Only regions present in the picture and still uncoloured qualify, and the lowest number with
    // a matching slot wins.
    if (!s.t.prest_slots[i] || s.t.colors[i] != uncoloured) continue;
    log_line("HELP FOR INDEX: " + std::to_string(n));
    if (!has_slot_named(s, n)) continue;
    s.help_show = true;
    s.help_targ = n;
    s.help_count = 60;
    switch (s.host) {
      case paint_host::coloring:
        paint_voice(c, paint_pixter_in_play(s) ? "coloring_blocked_color_2" : "coloring_info", 1);
        break;
      case paint_host::scenarios:
        paint_voice(c, "coloring_info", 1);
        break;
      case paint_host::pixters_intro:
        paint_intro_hint(s, n);
        break;
      case paint_host::pixters_gallery:
        break;
    }
    // One region blinks per firing; paint_tap_step arms the timer again when the blink has run
    // out.
    return;
  }
}

}  // namespace px
