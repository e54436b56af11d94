#include "game/coloring/paint_scene.hpp"

#include <cmath>
#include <filesystem>

#include "game/content/catalogue.hpp"
#include "game/audio/snd.hpp"
#include "game/coloring/coloring_assets.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
namespace {
constexpr int seconds(double s) { return static_cast<int>(s * 60); }

}  // namespace

paint_host current_paint_host(const game_context& c) {
  const int screen = c.w().current_screen();
  if (screen == rm_scenarios) return paint_host::scenarios;
  if (screen == rm_pixters) {
    return c.settings().flag("pixt_intro") ? paint_host::pixters_intro
                                           : paint_host::pixters_gallery;
  }
  return paint_host::coloring;
}


void paint_scene::on_create() {
  auto& c = ctx(*this);
  // 1.-2. Touch position, hint and clear state; the first voice line a frame later.
  touch_x = touch_y = 0;
  help_show = false;
  presave_ind = -1;
  clean_count.clear();
  clean_color.clear();
  clean_targ.clear();
  clean_time = 15;
  arm(tm_first_voice, 1);
  ss_start(c);

  // 3. The screen's own set-up.
  host = current_paint_host(c);
  setup = setup_for(host, c.gs.scene, c.gs.scenarios_n);
  scale = setup.scale;
  clean_time = setup.clean_time;
  load_skeleton();
  if (host == paint_host::coloring) {
    prepare_pixter();
    const auto nudge = scene_position_nudge(c.gs.scene);
    x += nudge.x;
    y += nudge.y;
  }

  // 4.
  anim_snd = -1;
  next = 0;
  pixt_timer.clear();
  shader_name = "shd_paint";

  // 5.-7. Regions; the reveal at rest; every region uncoloured.
  discover();
  fade_col = {1, 1, 1};
  fade_rad = 0;
  fade_posx = fade_posy = 0;
  fade_idx = 255;
  fade = false;
  bind_uniforms();

  // 8.-9. Saved colours.
  load_saved();

  // 11.
  if (host != paint_host::pixters_intro && !t.complete()) arm(tm_hint, seconds(8));

  // 12.-13. Progress bookkeeping.
  record_progress();

  // 14.
  make_hit_resources();
}

void paint_scene::load_skeleton() {
  auto& c = ctx(*this);
  sprite_index = load_scene_sprite(c, setup.file, setup.cache, owns_sprite_);
  scene_sprite_ = sprite_index;
  view_.attach(c.gfx(), sprite_index);
  image_xscale = image_yscale = scale;
  image_index = 0;
  image_speed = setup.runs_at_once ? 1 : 0;
  if (!view_.empty()) {
    auto& inst = view_.instance();
    inst.set_animation(setup.first_animation, true);
    inst.set_speed(0);  // the entity's image_index drives the frame
  }
}

void paint_scene::prepare_pixter() {
  auto& c = ctx(*this);
  cv_col_n = -1;
  const auto& settings = c.settings();
  if (settings.pixter(c.gs.scene) != 1) return;
  auto entry = [&](std::size_t i) { return settings.colour_entry(i); };
  std::vector<int> candidates;
  for (std::size_t i = 0; i < settings.colour_count(); ++i) {
    const std::string v = entry(i);
    if (v == c.gs.scene) {
      cv_col_n = static_cast<int>(i);
      break;
    }
    if (v == "1") candidates.push_back(static_cast<int>(i));
  }
  if (cv_col_n < 0 && !candidates.empty()) {
    for (int preferred : {20, 2, 14, 18}) {
      if (entry(static_cast<std::size_t>(preferred)) == "1") {
        cv_col_n = preferred;
        break;
      }
    }
    if (cv_col_n < 0) {
      w().rng().shuffle(candidates);
      cv_col_n = candidates.front();
    }
  }
  const auto& palette = c.gs.draw_colors;
  if (cv_col_n < 0 || static_cast<std::size_t>(cv_col_n) >= palette.size()) {
    cv_col_n = cv_col_n < 0 ? -1 : cv_col_n;
    return;
  }
  if (view_.empty()) return;
  auto& pose = view_.instance().pose();
  pose.set_skin("cvetik");
  const auto tint = skel::from_colour_integer(palette[static_cast<std::size_t>(cv_col_n)]);
  for (const auto& name : pose.slot_names_sorted()) {
    if (name.find("cvetik") != std::string::npos) pose.set_slot_colour(name, tint);
  }
  view_.instance().refresh();
}

void paint_scene::tint_regions(const region_discovery& d) {
  if (view_.empty()) return;
  auto& pose = view_.instance().pose();
  for (const auto& s : d.slots) {
    pose.set_slot_colour(s.slot, skel::from_colour_integer(identification_colour(s.region) &
                                                           0xffffffu));
  }
}

void paint_scene::discover() {
  auto& c = ctx(*this);
  slot_list.clear();
  if (!view_.empty()) slot_list = view_.instance().pose().slot_names_sorted();
  const region_discovery d = discover_regions(slot_list);
  tint_regions(d);
  for (int n : d.out_of_range) {
    const std::string text = "slot out of range >>>------> " + std::to_string(n);
    log_line(text);
    desktop_message(c, text);
  }
  log_line(multislot_line(d));
  log_line(col_cnt_line(d));
  t.reset(d);
}

void paint_scene::load_saved() {
  auto& c = ctx(*this);
  saved = nlohmann::json::object();
  if (host != paint_host::pixters_intro) {
    const auto file = c.paths.save_map(c.gs.scene);
    if (!file.empty()) {
      auto m = c.maps.load(file);
      if (m && m->is_object()) saved = std::move(*m);
    }
  }
  t.apply_saved(saved);
}

void paint_scene::make_hit_resources() {
  auto& c = ctx(*this);
  if (surf_near < 0 || !c.gfx().surface_exists(surf_near))
    surf_near = c.gfx().surface_create(near_size, near_size);
  near_buffer.assign(static_cast<std::size_t>(near_size * near_size * 4), 0);
  const int h = get_binding_area(c.gs.scene);
  near_start = near_size / 2 - h;
  near_end = near_size / 2 + h;
  total.fill(0);
  inner.fill(0);
}

void paint_scene::bind_uniforms() {
  auto& c = ctx(*this);
  u_ = {};
  shader_ = c.gfx().shader(shader_name);
  if (shader_ < 0) return;
  auto& r = c.gfx();
  u_.colors = r.uniform(shader_, "v_colors");
  u_.mix = r.uniform(shader_, "f_col_mix");
  u_.fade_idx = r.uniform(shader_, "i_fade_idx");
  u_.centr = r.uniform(shader_, "v_centr");
  u_.fadecol = r.uniform(shader_, "v_fadecol");
  u_.radius = r.uniform(shader_, "f_radius");
  u_.rect = r.uniform(shader_, "v_rect");
}

void paint_scene::ensure_grid() {
  auto& c = ctx(*this);
  if (grid_ >= 0 && c.gfx().sprite_exists(grid_)) return;
  grid_ = load_grid_texture(c, owns_grid_);
}

void paint_scene::set_uniforms() {
  auto& r = ctx(*this).gfx();
  const float rect[4] = {float(setup.window.x0), float(setup.window.y0), float(setup.window.x1),
                         float(setup.window.y1)};
  if (u_.colors >= 0) r.set_uniform_f_array(u_.colors, t.col_tar);
  if (u_.mix >= 0) r.set_uniform_f_array(u_.mix, t.col_mix);
  if (u_.fade_idx >= 0) r.set_uniform_i(u_.fade_idx, fade_idx);
  const float centre[2] = {float(fade_posx), float(fade_posy)};
  if (u_.centr >= 0) r.set_uniform_f(u_.centr, centre);
  if (u_.fadecol >= 0) r.set_uniform_f(u_.fadecol, fade_col);
  const float radius[1] = {float(fade_rad)};
  if (u_.radius >= 0) r.set_uniform_f(u_.radius, radius);
  if (u_.rect >= 0) r.set_uniform_f(u_.rect, rect);
  ensure_grid();
  r.set_sampler("s_grid", grid_, 0, true);
}

void paint_scene::on_draw() {
  if (presave_ind != -1) {
    image_index = std::round(static_cast<double>(presave_ind));
    presave_ind = -1;
  }
  if (fade) {
    fade_rad *= 1.4;
    if (fade_rad > 1024) {
      fade = false;
      fade_idx = 255;
    }
  }
  auto& c = ctx(*this);
  if (sprite_index < 0) return;
  auto& r = c.gfx();
  if (shader_ >= 0) {
    r.shader_set(shader_);
    set_uniforms();
  }
  draw_picture(image_index);
  if (shader_ >= 0) r.shader_reset();
}

void paint_scene::paint_vertices(std::span<skel::draw_vertex> vertices) const {
  for (auto& v : vertices) {
    // Region N's slots carry the identification tint (N, 255, 0); the rest is decoration.
    if (gfx::colour_green(v.colour) != 255 || gfx::colour_blue(v.colour) != 0) continue;
    const auto n = static_cast<std::size_t>(gfx::colour_red(v.colour));
    if (n >= region_count) continue;
    auto& d = v.data;
    d = {};
    d[0] = t.col_tar[3 * n];
    d[1] = t.col_tar[3 * n + 1];
    d[2] = t.col_tar[3 * n + 2];
    d[3] = t.col_mix[n];
    // Only the region being revealed carries the disc, so a fill redraws that region alone.
    if (static_cast<int>(n) == fade_idx) {
      d[4] = fade_col[0];
      d[5] = fade_col[1];
      d[6] = fade_col[2];
      d[7] = static_cast<float>(fade_rad);
      d[8] = static_cast<float>(fade_posx);
      d[9] = static_cast<float>(fade_posy);
    } else {
      d[7] = -1;
    }
  }
}

void paint_scene::draw_picture(double frame) {
  auto& r = ctx(*this).gfx();
  if (!view_.empty()) {
    view_.draw(r, frame, x, y, image_xscale, image_yscale, 0, gfx::c_white, 1,
               [this](std::span<skel::draw_vertex> v) { paint_vertices(v); });
  } else {
    r.draw_sprite_ext(sprite_index, frame, x, y, image_xscale, image_yscale, 0, gfx::c_white, 1);
  }
}

int paint_scene::animation_frames() const { return view_.empty() ? 0 : view_.frames(); }

void paint_scene::on_step() {
  tap_step();
  desktop_keys();
}

void paint_scene::on_timer(int n) {
  switch (n) {
    case tm_hint:
      hint_fired();
      break;
    case tm_save:
      save();
      break;
    case tm_autoplay:
      on_command(cmd_play);
      break;
    case tm_first_voice:
      first_voice();
      break;
    case tm_cue:
      if (const auto* list = ctx(*this).find<paint_extensions>())
        list->each([this](paint_extension& e) { e.cue(*this); });
      break;
    default:
      break;
  }
}

void paint_scene::on_command(int n) {
  switch (n) {
    case cmd_bind_uniforms:
      bind_uniforms();
      break;
    case cmd_save:
      save();
      break;
    case cmd_clear_last:
      clear_last();
      break;
    case cmd_play:
      if (host == paint_host::pixters_intro) {
        pixters_command(n);
        break;
      }
      play();
      break;
    case cmd_halfway:
      pixters_command(n);
      break;
    case cmd_stop:
      stop();
      break;
    default:
      break;  // playback, clearing and the pixters' halfway are filled in by their owners
  }
}

void paint_scene::pixters_command(int n) {
  if (const auto* list = ctx(*this).find<paint_extensions>())
    list->any([&](paint_extension& e) { return e.command(*this, n); });
}

void paint_scene::on_screen_end() {
  ss_stop(ctx(*this));  // effects still sounding are cut off with the picture
  w().destroy(*this);
}

void paint_scene::on_destroy() {
  auto& c = ctx(*this);
  // Leaving the screen (or the game) inside the save's wait must not lose the last colours.
  if (timer[tm_save] > 0) {
    timer[tm_save] = -1;
    save();
  }
  {
    if (surf_near >= 0) c.gfx().surface_free(surf_near);
    if (owns_sprite_ && scene_sprite_ != c.gfx().placeholder_sprite())
      c.gfx().sprite_delete(scene_sprite_);
    if (owns_grid_ && grid_ >= 0) c.gfx().sprite_delete(grid_);
  }
  view_.detach();
  surf_near = -1;
  scene_sprite_ = grid_ = -1;
  sprite_index = no_sprite;
  slot_list.clear();
  near_buffer.clear();
}

void paint_scene::describe(nlohmann::json& out) const {
  out["scene_col_cnt"] = t.scene_col_cnt;
  out["scene_hit_cnt"] = t.scene_hit_cnt;
  out["scene_tap_hist"] = t.scene_tap_hist;
  out["colors"] = t.colors;
  out["cv_col_n"] = cv_col_n;
  out["fade_idx"] = fade_idx;
  out["help_show"] = help_show;
  out["help_targ"] = help_targ;
  out["clean_targ"] = clean_targ;
  out["presave_ind"] = presave_ind;
  out["next"] = next;
  out["scale"] = scale;
  out["window"] = {setup.window.x0, setup.window.y0, setup.window.x1, setup.window.y1};
  out["shader"] = shader_name;
  out["animation"] = view_.empty() ? "" : std::string(view_.instance().state().animation_name());
  out["frame"] = image_index;
  out["speed"] = image_speed;
}

}  // namespace px
