/*
 * Runs one colourable picture from loading to teardown, with a host supplying what differs between
 * screens. Creation reads the host's set-up, loads the skeleton, finds and tints the regions, and
 * only then applies the saved colours and records progress. After that, timers, buttons and the
 * frame all arrive as commands, while each draw advances the fill's reveal and hands the region
 * tables to the paint shader. A colouring whose save is still waiting on tm_save is written before
 * the picture is left or destroyed.
 */
#include "game/coloring/paint_scene.hpp"

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "game/content/catalogue.hpp"
#include "game/audio/snd.hpp"
#include "game/coloring/coloring_assets.hpp"
#include "game/coloring/paint_btn_clear.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/seconds.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
// A null host is replaced by the catalogue's, so the rest of the class can use host_ without a
// check.
paint_scene::paint_scene(std::unique_ptr<paint_host> host)
    : host_(host ? std::move(host) : make_catalogue_host()) {}
paint_scene::~paint_scene() = default;

void paint_host::completed(paint_scene& s) {
  ctx(s).voices().play("other_1", 4);
  // The timer ends in cmd_play rather than in play() itself, so a host can still take the playback
  // over when the three seconds are up.
  s.arm(paint_scene::tm_autoplay, seconds(3));
}

void paint_host::next(paint_scene& s) {
  auto& c = ctx(s);
  // Taken before the scene changes below, so the event names the picture being left.
  const std::string metric = scene_metric_name(c);
  s.stop();
  const auto& list = c.gs.alive_col;
  std::vector<int> completed;
  // Entry i of completed belongs to entry i of list; next_catalogue_entry gets both, so the order
  // must stay the same.
  for (const auto& name : list) completed.push_back(c.settings().completed(name));
  const int next = next_catalogue_entry(list, c.gs.scene_n, completed);
  send_event_1st(c, "other", {"coloring_tap_btn", metric, "next"});
  // With no pictures to go to, playback has stopped and the event is sent, but the scene and the
  // room stay as they are.
  if (list.empty()) return;
  c.gs.scene = list[static_cast<std::size_t>(next)];
  c.gs.scene_n = next;
  room_goto_ext(c, is_story(c.gs.scene) ? rm_scenarios_preview : rm_coloring, 0, 1);
}

void paint_host::hint(paint_scene& s, int /*n*/) {
  ctx(s).voices().play(s.pixter_in_play() ? "coloring_blocked_color_2" : "coloring_info", 1);
}

std::string paint_host::start_sound(const game_context& c) const {
  return "snd_start_" + c.gs.scene;
}

namespace {
// The catalogue's pictures: the hidden pixter's tap and cues come from the extensions.
class catalogue_host final : public paint_host {
 public:
  paint_setup setup(const game_context& c) const override {
    return setup_for(paint_layout::coloring, c.gs.scene, c.gs.scenarios_n);
  }
  // Runs once the skeleton is loaded, because showing the pixter's colour changes the skeleton's
  // skin and slots. The nudge is added to the position, so a second call would shift the picture
  // again.
  void loaded(paint_scene& s) override {
    s.hide_pixter_colour();
    const auto nudge = scene_position_nudge(s.scene_name());
    s.x += nudge.x;
    s.y += nudge.y;
  }
  // Writes 0 as well as 1, so a picture that loses a colour after completion no longer counts as
  // completed.
  void record_progress(paint_scene& s) override {
    ctx(s).settings().set_completed(s.scene_name(), s.regions().complete() ? 1 : 0);
  }
  void first_voice(paint_scene& s) override {
    ctx(s).voices().play(s.pixter_colour() >= 0 ? "coloring_pixter_hide" : "coloring_info", 0);
  }
  bool tap(paint_scene& s, double x, double y) override {
    return extensions(s).any([&](paint_extension& e) { return e.tap(s, x, y); });
  }
  bool playing(paint_scene& s) override {
    s.w().run_command(s.next_button(), paint_btn_next::cmd_start_countdown);
    return true;
  }
  void animation_end(paint_scene& s) override {
    s.play_animation_sound("snd_idle_" + s.scene_name());
    s.set_animation("idle", true);
    s.set_cue_delays(scene_pixter_time(s.scene_name(), 1));
  }
  void cue(paint_scene& s) override {
    extensions(s).each([&](paint_extension& e) { e.cue(s); });
  }

 private:
  static const paint_extensions& extensions(const paint_scene& s) {
    return ctx(s).keep<paint_extensions>();
  }
};
}  // namespace

std::unique_ptr<paint_host> make_catalogue_host() { return std::make_unique<catalogue_host>(); }

void paint_scene::on_create() {
  auto& c = ctx(*this);
  // 1.-2. Touch position, hint and clear state; the first voice line a frame later.
  touch_x_ = touch_y_ = 0;
  help_show_ = false;
  presave_ind_ = -1;
  clean_count_.clear();
  clean_color_.clear();
  clean_targ_.clear();
  clean_time_ = 15;
  arm(tm_first_voice, 1);
  ss_start(c);

  // 3. The screen's own set-up.
  scene_ = c.gs.scene;
  page_ = c.gs.scenarios_n;
  // The scene and page are stored first because the host's loaded step and the save map go by
  // scene_; the set-up comes before load_skeleton, which takes its file, scale and first animation
  // from it.
  setup_ = host_->setup(c);
  scale_ = setup_.scale;
  clean_time_ = setup_.clean_time;
  load_skeleton();
  host_->loaded(*this);

  // 4.
  anim_snd_ = -1;
  // These resets come after host_->loaded, so a step, cue delays or a shader name set there would
  // be overwritten.
  next_ = 0;
  pixt_timer_.clear();
  shader_name_ = "shd_paint";

  // 5.-7. Regions; the reveal at rest; every region uncoloured.
  discover();
  fade_col_ = {1, 1, 1};
  fade_rad_ = 0;
  fade_posx_ = fade_posy_ = 0;
  // 255 means that no region is being revealed; on_draw returns to it when a reveal ends.
  fade_idx_ = 255;
  fade_ = false;
  bind_uniforms();

  // 8.-9. Saved colours.
  load_saved();

  // 11.
  if (setup_.hint_at_start && !t_.complete()) arm(tm_hint, seconds(8));

  // 12.-13. Progress bookkeeping.
  record_progress();

  // 14.
  make_hit_resources();
}

void paint_scene::load_skeleton() {
  auto& c = ctx(*this);
  sprite_index = load_scene_sprite(c, setup_.file, setup_.cache, owns_sprite_, setup_.in_save_area);
  // Kept apart from sprite_index so that on_destroy frees the sprite loaded here, whatever the
  // entity shows by then.
  scene_sprite_ = sprite_index;
  view_.attach(c.gfx(), sprite_index);
  image_xscale = image_yscale = scale_;
  image_index = 0;
  image_speed = setup_.runs_at_once ? 1 : 0;
  if (!view_.empty()) {
    auto& inst = view_.instance();
    inst.set_animation(setup_.first_animation, true);
    inst.set_speed(0);  // the entity's image_index drives the frame
  }
}

// A colour entry that already names this scene wins. Otherwise a closed entry ("1") is picked: the
// first closed one of 20, 2, 14 and 18, or failing those a random one. With 2 and 5 closed the
// result is 2; with 5 and 7 closed it is either. With no closed entry it stays -1.
void paint_scene::hide_pixter_colour() {
  auto& c = ctx(*this);
  cv_col_n_ = -1;
  const auto& settings = c.settings();
  if (settings.pixter(scene_) != 1) return;
  auto entry = [&](std::size_t i) { return settings.colour_entry(i); };
  std::vector<int> candidates;
  for (std::size_t i = 0; i < settings.colour_count(); ++i) {
    const std::string v = entry(i);
    if (v == scene_) {
      cv_col_n_ = static_cast<int>(i);
      break;
    }
    if (v == "1") candidates.push_back(static_cast<int>(i));
  }
  if (cv_col_n_ < 0 && !candidates.empty()) {
    for (int preferred : {20, 2, 14, 18}) {
      if (entry(static_cast<std::size_t>(preferred)) == "1") {
        cv_col_n_ = preferred;
        break;
      }
    }
    if (cv_col_n_ < 0) {
      w().rng().shuffle(candidates);
      cv_col_n_ = candidates.front();
    }
  }
  const auto& palette = c.gs.draw_colors;
  // An index beyond the palette is still kept as the held colour; there is just no tint to show
  // for it, so the skin is left alone.
  if (cv_col_n_ < 0 || static_cast<std::size_t>(cv_col_n_) >= palette.size()) {
    cv_col_n_ = cv_col_n_ < 0 ? -1 : cv_col_n_;
    return;
  }
  if (view_.empty()) return;
  auto& pose = view_.instance().pose();
  pose.set_skin("cvetik");
  const auto tint = skel::from_colour_integer(palette[static_cast<std::size_t>(cv_col_n_)]);
  for (const auto& name : pose.slot_names_sorted()) {
    if (name.find("cvetik") != std::string::npos) pose.set_slot_colour(name, tint);
  }
  view_.instance().refresh();
}

void paint_scene::set_scale(double s) {
  scale_ = s;
  image_xscale = image_yscale = s;
}

// Expects distinct region numbers from 0 to region_count - 1, because the total is the length of
// the list, not the number of slots marked.
void paint_scene::count_only(std::span<const int> regions) {
  t_.prest_slots.fill(0);
  for (int n : regions) {
    if (n >= 0 && n < region_count) t_.prest_slots[static_cast<std::size_t>(n)] = 1;
  }
  t_.scene_col_cnt = static_cast<int>(regions.size());
}

void paint_scene::start_from(const nlohmann::json& colours) {
  saved_ = colours;
  t_.apply_saved(saved_);
}

// The list is used from the back: {90, 40} fires a cue after 40 frames, then next_cue drops the 40
// and arms 90. A delay of 0 or less at the back arms nothing, so the chain rests there.
void paint_scene::set_cue_delays(std::vector<int> delays) {
  pixt_timer_ = std::move(delays);
  if (!pixt_timer_.empty() && pixt_timer_.back() > 0) arm(tm_cue, pixt_timer_.back());
}

void paint_scene::next_cue() {
  // The delay just used is the last one; the one before it is next.
  if (!pixt_timer_.empty()) pixt_timer_.pop_back();
  if (!pixt_timer_.empty() && pixt_timer_.back() > 0) arm(tm_cue, pixt_timer_.back());
}

// The tint is a label, not a visible colour: paint_vertices reads the region number back from the
// red channel. The mask keeps the low 24 bits of the colour.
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
  slot_list_.clear();
  if (!view_.empty()) slot_list_ = view_.instance().pose().slot_names_sorted();
  const region_discovery d = discover_regions(slot_list_);
  tint_regions(d);
  // Slots numbered beyond the tables are reported in the log and on screen, so a faulty picture
  // shows itself while loading goes on.
  for (int n : d.out_of_range) {
    const std::string text = "slot out of range >>>------> " + std::to_string(n);
    log_line(text);
    desktop_message(c, text);
  }
  log_debug(multislot_line(d));
  log_debug(col_cnt_line(d));
  t_.reset(d);
}

// A missing map, or one that is not an object, leaves saved_ empty and the picture uncoloured.
// Since saved_ is replaced here, start_from has to be called after this to have its colours kept.
void paint_scene::load_saved() {
  auto& c = ctx(*this);
  saved_ = nlohmann::json::object();
  if (setup_.keeps_colours) {
    auto m = c.saves().load_map(scene_);
    if (m && m->is_object()) saved_ = std::move(*m);
  }
  t_.apply_saved(saved_);
}

void paint_scene::make_hit_resources() {
  auto& c = ctx(*this);
  if (surf_near_ < 0 || !c.gfx().surface_exists(surf_near_))
    surf_near_ = c.gfx().surface_create(near_size, near_size);
  // Four bytes for each pixel of the 70 x 70 window, 19600 in all.
  near_buffer_.assign(static_cast<std::size_t>(near_size * near_size * 4), 0);
  const int h = get_binding_area(scene_);
  // The binding area is a half width around the window's centre at 35: an h of 15 gives 20 to 50.
  near_start_ = near_size / 2 - h;
  near_end_ = near_size / 2 + h;
  total_.fill(0);
  inner_.fill(0);
}

void paint_scene::bind_uniforms() {
  auto& c = ctx(*this);
  // All locations go back to -1 first, so when the shader is not found none from the previous one
  // remain, and on_draw then draws without a shader.
  u_ = {};
  shader_ = c.gfx().shader(shader_name_);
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
  // Called on every shaded draw; this check makes it load the grid once, and again if the sprite
  // has since gone.
  if (grid_ >= 0 && c.gfx().sprite_exists(grid_)) return;
  grid_ = load_grid_texture(c, owns_grid_);
}

// Works on the current shader, so shader_set must come first. A location of -1 is skipped, which
// lets a shader leave out uniforms it does not use.
void paint_scene::set_uniforms() {
  auto& r = ctx(*this).gfx();
  const float rect[4] = {float(setup_.window.x0), float(setup_.window.y0),
                         float(setup_.window.x1), float(setup_.window.y1)};
  if (u_.colors >= 0) r.set_uniform_f_array(u_.colors, t_.col_tar);
  if (u_.mix >= 0) r.set_uniform_f_array(u_.mix, t_.col_mix);
  if (u_.fade_idx >= 0) r.set_uniform_i(u_.fade_idx, fade_idx_);
  const float centre[2] = {float(fade_posx_), float(fade_posy_)};
  if (u_.centr >= 0) r.set_uniform_f(u_.centr, centre);
  if (u_.fadecol >= 0) r.set_uniform_f(u_.fadecol, fade_col_);
  const float radius[1] = {float(fade_rad_)};
  if (u_.radius >= 0) r.set_uniform_f(u_.radius, radius);
  if (u_.rect >= 0) r.set_uniform_f(u_.rect, rect);
  ensure_grid();
  r.set_sampler("s_grid", grid_, 0, true);
}

void paint_scene::on_draw() {
  // A frame number waiting in presave_ind_ is put back once, before drawing; -1 means none is
  // waiting.
  if (presave_ind_ != -1) {
    image_index = std::round(static_cast<double>(presave_ind_));
    presave_ind_ = -1;
  }
  if (fade_) {
    // The radius grows by a factor per draw, so a reveal must begin above 0 or it would never end.
    // From 10 it passes 1024 on the 14th draw.
    fade_rad_ *= 1.4;
    if (fade_rad_ > 1024) {
      fade_ = false;
      fade_idx_ = 255;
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

// Packs what the shader needs into each vertex: target colour in 0 to 2, mix in 3, and for the
// revealed region the fill colour in 4 to 6, radius in 7 and centre in 8 and 9. Region 5 takes its
// colour from col_tar 15 to 17.
void paint_scene::paint_vertices(std::span<skel::draw_vertex> vertices) const {
  for (auto& v : vertices) {
    // Region N's slots carry the identification tint (N, 255, 0); the rest is decoration.
    if (gfx::colour_green(v.colour) != 255 || gfx::colour_blue(v.colour) != 0) continue;
    const auto n = static_cast<std::size_t>(gfx::colour_red(v.colour));
    if (n >= region_count) continue;
    auto& d = v.data;
    d = {};
    d[0] = t_.col_tar[3 * n];
    d[1] = t_.col_tar[3 * n + 1];
    d[2] = t_.col_tar[3 * n + 2];
    d[3] = t_.col_mix[n];
    // Only the region being revealed carries the disc, so a fill redraws that region alone.
    if (static_cast<int>(n) == fade_idx_) {
      d[4] = fade_col_[0];
      d[5] = fade_col_[1];
      d[6] = fade_col_[2];
      d[7] = static_cast<float>(fade_rad_);
      d[8] = static_cast<float>(fade_posx_);
      d[9] = static_cast<float>(fade_posy_);
    } else {
      d[7] = -1;
    }
  }
}

// Sets no shader itself, so the same drawing serves both the painted picture and the
// identification image. The sprite path is the fallback when there is no skeleton.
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
      // Sent as a command so that the host is asked before play() runs, just as for any other
      // cmd_play.
      on_command(cmd_play);
      break;
    case tm_first_voice:
      first_voice();
      break;
    case tm_cue:
      host_->cue(*this);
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
      // A host that returns true has handled playback itself, and the normal play() is left out.
      if (!host_->command(*this, n)) play();
      break;
    case cmd_halfway:
      host_->command(*this, n);
      break;
    case cmd_stop:
      stop();
      break;
    case cmd_frame_press:
      // The press position is read from the frame when the command runs; if the frame no longer
      // exists, the press is dropped.
      if (const auto* f = w().get_as<paint_frame>(frame_)) tap(f->mt_mouse_x, f->mt_mouse_y);
      break;
    case cmd_next_pressed:
      next_pressed();
      break;
    case cmd_clear_pressed:
      clear_pressed();
      break;
    case cmd_play_stop_pressed:
      play_stop_pressed();
      break;
    default:
      break;  // playback, clearing and the pixters' halfway are filled in by their owners
  }
}

void paint_scene::set_buttons(handle clear_button, handle next_button, handle play_stop) {
  clear_button_ = clear_button;
  next_button_ = next_button;
  play_stop_ = play_stop;
  const std::pair<handle, int> actions[] = {{clear_button, cmd_clear_pressed},
                                            {next_button, cmd_next_pressed},
                                            {play_stop, cmd_play_stop_pressed}};
  // Replaces whatever action a button had. A handle that finds no button, such as the default
  // play_stop, is passed over.
  for (const auto& [button, command] : actions)
    if (auto* b = w().get_as<mtObj>(button)) b->action = {self(), command};
}

void paint_scene::set_frame(handle frame) {
  frame_ = frame;
  if (auto* f = w().get_as<paint_frame>(frame)) f->action = {self(), cmd_frame_press};
}

void paint_scene::next_pressed() {
  // A colouring still waiting for its save goes to disk before the picture is left.
  if (timer[tm_save] > 0) {
    // Disarmed before saving, so neither the timer nor on_destroy writes the same colours a second
    // time.
    timer[tm_save] = -1;
    save();
  }
  host_->next(*this);
}

void paint_scene::clear_pressed() {
  on_command(cmd_clear_last);
  // Checked after the colour has come off, so the button goes dead with the press that removes the
  // last counted region.
  if (t_.scene_hit_cnt <= 0) w().run_command(clear_button_, paint_btn_clear::cmd_deactivate);
}

// At the end of every frame's logic, so that the frame's corner drawn next shows the picture as
// it is, and the next button's wait sees any find before its count ends.
void paint_scene::on_end_step() { show_on_controls(); }

void paint_scene::show_on_controls() {
  // The frame's hint needs a running animation as well as a pixter in play; the next button waits
  // for the pixter even while the picture stands still.
  if (auto* f = w().get_as<paint_frame>(frame_)) f->pixter_hint = running() && pixter_in_play();
  if (auto* b = w().get_as<paint_btn_next>(next_button_)) b->wait_for_pixter = pixter_in_play();
}

void paint_scene::on_screen_end() {
  ss_stop(ctx(*this));  // effects still sounding are cut off with the picture
  w().destroy(*this);
}

// The waiting save comes first, while the sprite, surface and skeleton are still there. What
// follows frees just what this picture owns, then resets the ids so that none points at a freed
// resource.
void paint_scene::on_destroy() {
  auto& c = ctx(*this);
  // Leaving the screen (or the game) inside the save's wait must not lose the last colours.
  if (timer[tm_save] > 0) {
    timer[tm_save] = -1;
    save();
  }
  {
    if (surf_near_ >= 0) c.gfx().surface_free(surf_near_);
    // The placeholder sprite belongs to the renderer, so it must not be deleted even when
    // owns_sprite_ is set.
    if (owns_sprite_ && scene_sprite_ != c.gfx().placeholder_sprite())
      c.gfx().sprite_delete(scene_sprite_);
    if (owns_grid_ && grid_ >= 0) c.gfx().sprite_delete(grid_);
  }
  view_.detach();
  surf_near_ = -1;
  scene_sprite_ = grid_ = -1;
  sprite_index = no_sprite;
  slot_list_.clear();
  near_buffer_.clear();
}

void paint_scene::describe(nlohmann::json& out) const {
  out["scene_col_cnt"] = t_.scene_col_cnt;
  out["scene_hit_cnt"] = t_.scene_hit_cnt;
  out["scene_tap_hist"] = t_.scene_tap_hist;
  out["colors"] = t_.colors;
  out["cv_col_n"] = cv_col_n_;
  out["fade_idx"] = fade_idx_;
  out["help_show"] = help_show_;
  out["help_targ"] = help_targ_;
  out["clean_targ"] = clean_targ_;
  out["presave_ind"] = presave_ind_;
  out["next"] = next_;
  out["scale"] = scale_;
  out["window"] = {setup_.window.x0, setup_.window.y0, setup_.window.x1, setup_.window.y1};
  out["shader"] = shader_name_;
  // Without a skeleton there is no animation state to ask, so the name is left empty.
  out["animation"] = view_.empty() ? "" : std::string(view_.instance().state().animation_name());
  out["frame"] = image_index;
  out["speed"] = image_speed;
}

}  // namespace px
