// What a tap does to the picture: the hit test on the identification image, the spreading
// fill, progress and completion; clearing the last colour again; the hint that blinks an
// uncoloured region when the child waits.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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
#include "runtime/entity/seconds.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {

constexpr int hint_delay = seconds(8);

void cancel(entity& e, int timer) { e.timer.at(static_cast<std::size_t>(timer)) = -1; }

const paint_extensions& extensions(game_context& c) { return c.keep<paint_extensions>(); }
}  // namespace

std::string paint_scene::counted_name() const {
  return scene_metric_name(ctx(*this)) + "_" + std::to_string(t_.scene_col_cnt);
}

// Ends the blink for good: its count stops too, so a tap's colour is not washed back to white
// when the count would have run out.
void paint_scene::end_blink() {
  const auto n = static_cast<std::size_t>(help_targ_);
  if (n < region_count && t_.colors[n] == uncoloured) {
    t_.set_target(help_targ_, uncoloured);
    t_.col_mix[n] = 0;
  }
  help_show_ = false;
  help_count_ = 0;
}

// The picture's progress in the settings: a story page counts once, and the story is complete
// with its last page; a single picture is complete or not.
void paint_scene::record_progress() { host_->record_progress(*this); }

void paint_scene::complete() {
  auto& c = ctx(*this);
  cancel(*this, tm_hint);
  host_->completed(*this);
  extensions(c).each([this](paint_extension& e) { e.completed(*this); });
  record_progress();
  record_finished_coloring(c, scene_metric_name(c));
}

bool paint_scene::pixter_in_play() const {
  return ctx(*this).settings().pixter(scene_) == 1 && cv_col_n_ >= 0;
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
  for (std::string name : slot_list_) {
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
  if (surf_near_ < 0 || !r.surface_exists(surf_near_)) surf_near_ = r.surface_create(size, size);
  if (surf_near_ < 0) return -1;

  // The identification image is drawn only where the window lies: the same pixels as the
  // window of a whole 1024 x 1024 image, without drawing and clearing all of it.
  const int left = static_cast<int>(std::floor(x)) - size / 2;
  const int top = static_cast<int>(std::floor(y)) - size / 2;
  const int shader = r.shader("shd_hit");
  if (!r.push_target(surf_near_)) return -1;
  r.set_projection({double(left), double(top), double(size), double(size)});
  r.clear_zero();
  if (shader >= 0) r.shader_set(shader);
  draw_picture(image_index);
  r.flush();
  if (shader >= 0) r.shader_reset();
  r.pop_target();

  gfx::rgba_image window;
  if (!r.surface_read(surf_near_, 0, 0, size, size, window)) return -1;
  // Outside the 1024 x 1024 image nothing is drawn.
  for (int wy = 0; wy < size; ++wy)
    for (int wx = 0; wx < size; ++wx) {
      const int ix = left + wx, iy = top + wy;
      if (ix < 0 || iy < 0 || ix >= image || iy >= image) std::fill_n(window.at(wx, wy), 4, 0);
    }
  near_buffer_ = std::move(window.pixels);
  hit_counters counts;
  const int n = hit_test_window(near_buffer_, near_start_, near_end_, t_.prest_slots, counts);
  total_ = counts.total;
  inner_ = counts.inner;
  return n;
}

void paint_scene::tap(double x, double y) {
  auto& c = ctx(*this);
  touch_x_ = x;
  touch_y_ = y;
  if (help_show_) end_blink();
  // The hidden pixter (coloring) and the introduction (pixters) test the tap first.
  if (host_->tap(*this, x, y)) return;
  if (c.gs.draw_col == 0) return;
  const int n = hit_test(x, y);
  if (n < 0 || n >= region_count) return;
  if (t_.colors[static_cast<std::size_t>(n)] == c.gs.draw_col) return;
  apply_colour(n, x, y);
}

void paint_scene::apply_colour(int n, double x, double y) {
  auto& c = ctx(*this);
  const auto i = static_cast<std::size_t>(n);
  log_line("Coloring slot " + std::to_string(n));
  c.effects().snd(cue::paint_fill);

  // The new colour spreads as a disc from the finger over the previous one.
  const std::uint32_t before = t_.colors[i];
  fade_idx_ = n;
  fade_col_ = {static_cast<float>(before & 0xff) / 255.0f,
                static_cast<float>((before >> 8) & 0xff) / 255.0f,
                static_cast<float>((before >> 16) & 0xff) / 255.0f};
  fade_rad_ = 8;
  fade_ = true;
  fade_posx_ = x;
  fade_posy_ = y;

  t_.colors[i] = c.gs.draw_col;
  t_.set_target(n, c.gs.draw_col);
  t_.col_mix[i] = 1;
  if (setup_.keeps_colours) arm(tm_save, seconds(1));

  // A fade still running on this region would paint over the new colour.
  for (std::size_t k = clean_targ_.size(); k-- > 0;) {
    if (clean_targ_[k] != n) continue;
    clean_targ_.erase(clean_targ_.begin() + static_cast<std::ptrdiff_t>(k));
    clean_count_.erase(clean_count_.begin() + static_cast<std::ptrdiff_t>(k));
    clean_color_.erase(clean_color_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  send_event_1st(c, "other", {"colored", counted_name()});
  w().run_command(clear_button_, paint_btn_clear::cmd_activate);
  destroy_help_hands(w());
  extensions(c).each([this](paint_extension& e) { e.coloured(*this); });

  if (t_.scene_hit_t[i] == 1) {
    t_.scene_hit_t[i] = 0;
    t_.scene_tap_hist.push_back(n);
    ++t_.scene_hit_cnt;
    if (t_.complete()) {
      complete();
    } else {
      arm(tm_hint, hint_delay);
      host_->counted(*this);
    }
  } else if (!t_.complete()) {
    arm(tm_hint, hint_delay);
  }
}

void paint_scene::clear_last() {
  auto& c = ctx(*this);
  if (running() && setup_.clearing_stops) on_command(cmd_stop);
  if (t_.scene_tap_hist.empty()) return;
  const int n = t_.scene_tap_hist.back();
  t_.scene_tap_hist.pop_back();
  const auto i = static_cast<std::size_t>(n);

  clean_count_.push_back(clean_time_);
  clean_color_.push_back(t_.colors[i]);
  clean_targ_.push_back(n);
  t_.colors[i] = uncoloured;

  if (setup_.clearing_undoes_progress) {
    send_event_1st(c, "other", {"cleared", counted_name()});
    arm(tm_save, 1);
    if (c.settings().completed(scene_) == 1) c.settings().set_completed(scene_, 0);
    w().run_command(next_button_, paint_btn_next::cmd_reset);
  }

  t_.scene_hit_t[i] = 1;
  --t_.scene_hit_cnt;
  cancel(*this, paint_scene::tm_autoplay);
  arm(tm_hint, hint_delay);

  if (t_.scene_hit_cnt <= 0 && c.saves().keeps_maps()) {
    cancel(*this, paint_scene::tm_save);
    c.saves().remove(c.saves().picture(scene_));
    log_debug("clear_images");
    saved_ = nlohmann::json::object();
    std::string error;
    if (!c.saves().save_map(scene_, saved_, error))
      log_line("save map not emptied: " + scene_ + " " + error);
  }
}

void paint_scene::tap_step() {
  // Three dark pulses over 60 frames on the hinted region.
  if (help_count_ > 0) {
    const auto n = static_cast<std::size_t>(help_targ_);
    const double v =
        std::abs(std::sin(9.0 * help_count_ * std::numbers::pi / 180.0)) * 0.6;
    if (n < region_count) {
      const auto shade = static_cast<float>(1 - v);
      t_.col_tar[3 * n] = t_.col_tar[3 * n + 1] = t_.col_tar[3 * n + 2] = shade;
      t_.col_mix[n] = static_cast<float>(v);
    }
    if (--help_count_ == 0) {
      end_blink();
      arm(tm_hint, hint_delay);
    }
  }

  for (std::size_t k = 0; k < clean_count_.size();) {
    const int n = clean_targ_[k];
    const double a = static_cast<double>(--clean_count_[k]) / std::max(1, clean_time_);
    if (n >= 0 && n < region_count) {
      const auto i = static_cast<std::size_t>(n);
      const std::uint32_t col = clean_color_[k];
      for (int ch = 0; ch < 3; ++ch) {
        const double byte = static_cast<double>((col >> (8 * ch)) & 0xff);
        t_.col_tar[3 * i + static_cast<std::size_t>(ch)] =
            static_cast<float>((255.0 + (byte - 255.0) * a) / 255.0);
      }
      t_.col_mix[i] = static_cast<float>(a);
    }
    if (clean_count_[k] <= 0) {
      const auto at = static_cast<std::ptrdiff_t>(k);
      clean_count_.erase(clean_count_.begin() + at);
      clean_color_.erase(clean_color_.begin() + at);
      clean_targ_.erase(clean_targ_.begin() + at);
    } else {
      ++k;
    }
  }
}

void paint_scene::hint_fired() {
  if (running()) return;
  for (int n = 0; n < region_count; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!t_.prest_slots[i] || t_.colors[i] != uncoloured) continue;
    log_debug("HELP FOR INDEX: " + std::to_string(n));
    if (!has_slot_named(n)) continue;
    help_show_ = true;
    help_targ_ = n;
    help_count_ = 60;
    host_->hint(*this, n);
    return;
  }
}

}  // namespace px
