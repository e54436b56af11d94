// Playback of a finished picture: the play and stop commands, what each screen does at the end
// of an animation, the first voice line and the desktop test keys.
#include <string>

#include "game/audio/bg.hpp"
#include "game/audio/snd.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_control.hpp"
#include "runtime/platform/input.hpp"

namespace px {

namespace {
constexpr double music_fade_ms = 1500;

bool desktop(int os) { return os == os_windows || os == os_linux; }

void stop_sound(game_context& c, int h) {
  if (h >= 0) c.sound().stop(sound::sound_handle{static_cast<std::uint64_t>(h)});
}
}  // namespace

void paint_scene::set_animation(const char* name, bool run) {
  if (!view_.empty()) view_.instance().set_animation(name, true);
  image_index = 0;
  image_speed = run ? 1 : 0;
}

void paint_scene::fade_music(double gain) {
  auto* music = w().first<bg>();
  if (!music || music->msc < 0) return;
  ctx(*this).sound().set_gain(sound::sound_handle{static_cast<std::uint64_t>(music->msc)}, gain,
                              music_fade_ms);
}

void paint_scene::play() {
  auto& c = ctx(*this);
  if (host == paint_host::pixters_intro) return;  // the introduction's own hand-over
  if (running()) return;
  const int screen = w().current_screen();
  if (screen == rm_coloring) w().run_command(next_button_, paint_btn_next::cmd_start_countdown);
  const bool story_play = screen == rm_scenarios && c.gs.scenarios_play != 0;
  if (auto* b = w().get_as<paint_btn_play_stop>(play_stop_))
    b->show(story_play ? paint_btn_play_stop::look::pause : paint_btn_play_stop::look::stop);
  const bool hidden = screen == rm_coloring && pixter_in_play();
  if (hidden) {
    pixt_timer = scene_pixter_time(c.gs.scene, 0);
    if (!pixt_timer.empty() && pixt_timer.back() > 0) arm(tm_cue, pixt_timer.back());
    // From now on the pixter holds this colour, on every visit.
    c.settings().set_colour_entry(static_cast<std::size_t>(cv_col_n), c.gs.scene);
  }
  send_event_1st(c, "other", {"anim_start", scene_metric_name(c), hidden});
  const std::string sound = screen == rm_scenarios
                                ? "snd_" + c.gs.scene + "_" + std::to_string(c.gs.scenarios_n)
                                : "snd_start_" + c.gs.scene;
  const auto h = snd(c, sound);
  anim_snd = h ? static_cast<int>(h.id) : -1;
  set_animation("start", true);
  fade_music(0);
}

void paint_scene::stop() {
  auto& c = ctx(*this);
  if (auto* b = w().get_as<paint_btn_play_stop>(play_stop_)) b->show(paint_btn_play_stop::look::play);
  set_animation("start", false);
  timer[tm_cue] = -1;
  stop_sound(c, anim_snd);
  fade_music(1);
}

void paint_scene::on_animation_end() {
  auto& c = ctx(*this);
  const int screen = w().current_screen();
  if (screen == rm_coloring) {
    const auto h = snd(c, "snd_idle_" + c.gs.scene);
    anim_snd = h ? static_cast<int>(h.id) : -1;
    set_animation("idle", true);
    pixt_timer = scene_pixter_time(c.gs.scene, 1);
    if (!pixt_timer.empty() && pixt_timer.back() > 0) arm(tm_cue, pixt_timer.back());
    return;
  }
  if (screen == rm_pixters) {
    if (const auto* list = c.find<paint_extensions>())
      list->each([this](paint_extension& e) { e.animation_end(*this); });
    return;
  }
  if (screen != rm_scenarios) return;
  if (w().exists(play_stop_)) {
    stop();
    if (c.gs.scenarios_play != 0) {
      // The story screen turns the page on the same screen; this scene ends there.
      if (const auto* list = c.find<paint_extensions>())
        list->any([this](paint_extension& e) { return e.story_page_end(*this); });
      return;
    }
    if (auto* next = w().get_as<paint_btn_next>(next_button_)) {
      if (next->show == 0 && next->go_c == 0) next->go_c = 9 * 60;
    }
    return;
  }
  const int pages = scenarios_get_count(c.gs.scene);
  const int done = c.settings().story_pages(c.gs.scene);
  if (done >= pages) {
    room_goto_ext(c, rm_scenarios_preview, 0, 1);
    return;
  }
  c.gs.scenarios_n = std::clamp(done, 0, std::max(0, pages - 1));
  if (auto* m = w().first<metric_control>()) m->temp_argument = 1;
  room_goto_ext(c, rm_scenarios, 0, 1);
  fade_music(1);
}

void paint_scene::first_voice() {
  auto& c = ctx(*this);
  const int screen = w().current_screen();
  if (screen == rm_coloring) {
    c.voices().play(cv_col_n >= 0 ? "coloring_pixter_hide" : "coloring_info", 0);
  } else if (screen == rm_scenarios && c.gs.scenarios_play == 0) {
    c.voices().play("coloring_sc_1_0", 0);
  }
}

// Desktop builds only: Space starts and stops the animation, Enter plays.
void paint_scene::desktop_keys() {
  auto& c = ctx(*this);
  if (!desktop(c.gs.os_type)) return;
  if (c.input().key_pressed(key::space)) image_speed = image_speed == 0 ? 1 : 0;
  if (c.input().key_pressed(key::enter)) play();
}

}  // namespace px
