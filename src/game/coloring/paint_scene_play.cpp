// Playback of a finished picture: the play and stop commands, what each screen does at the end
// of an animation, the first voice line and the desktop test keys.
#include <string>

#include "game/audio/bg.hpp"
#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_btn_play_stop.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_control.hpp"
#include "runtime/platform/input.hpp"

namespace px {

namespace {
// Only fade_music uses this ramp; pausing and resuming a story pass 500 instead.
constexpr double music_fade_ms = 1500;

bool desktop(int os) { return os == os_windows || os == os_linux; }

// A negative h means no sound is held. It has to be tested before the cast, because -1 would turn
// into a huge unsigned id.
void stop_sound(game_context& c, int h) {
  if (h >= 0) c.sound().stop(sound::sound_handle{static_cast<std::uint64_t>(h)});
}
}  // namespace

// The skeleton gets the name even when run is false, so a stopped picture rests at frame 0 of that
// animation instead of wherever it was halted.
void paint_scene::set_animation(const char* name, bool run) {
  if (!view_.empty()) view_.instance().set_animation(name, true);
  image_index = 0;
  image_speed = run ? 1 : 0;
}

// Ramps the background track towards gain without stopping it, so play can take it to 0 and stop
// can bring the same track back to 1. Nothing happens when there is no bg entity or its msc is
// negative.
void paint_scene::fade_music(double gain) {
  auto* music = run_long_entity<bg>(w());
  if (!music || music->msc < 0) return;
  ctx(*this).sound().set_gain(sound::sound_handle{static_cast<std::uint64_t>(music->msc)}, gain,
                              music_fade_ms);
}

void paint_scene::play() {
  auto& c = ctx(*this);
  // A play command during playback is dropped, otherwise a second sound would replace the id in
  // anim_snd_ and the first could no longer be stopped. The host is asked only when nothing runs,
  // and its refusal leaves button, music and animation as they were.
  if (running() || !host_->playing(*this)) return;
  const bool story_play = host_->plays_through(c);
  if (auto* b = w().get_as<paint_btn_play_stop>(play_stop_))
    b->show(story_play ? paint_btn_play_stop::look::pause : paint_btn_play_stop::look::stop);
  // Only the catalogue's pictures hold a pixter.
  const bool hidden = pixter_in_play();
  if (hidden) {
    set_cue_delays(scene_pixter_time(scene_, 0));
    // From now on the pixter holds this colour, on every visit.
    c.settings().set_colour_entry(static_cast<std::size_t>(cv_col_n_), scene_);
  }
  send_event_1st(c, "other", {"anim_start", scene_metric_name(c), hidden});
  play_animation_sound(host_->start_sound(c));
  set_animation("start", true);
  fade_music(0);
}

// Keeps the id of the started sound for pause, resume and stop, which all test its sign; -1
// records that no sound started.
void paint_scene::play_animation_sound(const std::string& name) {
  const auto h = ctx(*this).effects().snd(name);
  anim_snd_ = h ? static_cast<int>(h.id) : -1;
}

void paint_scene::pause_playback() {
  image_speed = 0;
  if (anim_snd_ >= 0)
    ctx(*this).sound().pause(sound::sound_handle{static_cast<std::uint64_t>(anim_snd_)});
}

void paint_scene::resume_playback() {
  image_speed = 1;
  if (anim_snd_ >= 0)
    ctx(*this).sound().resume(sound::sound_handle{static_cast<std::uint64_t>(anim_snd_)});
}

void paint_scene::restore_music() { fade_music(1); }

void paint_scene::play_stop_pressed() {
  auto& c = ctx(*this);
  auto* b = w().get_as<paint_btn_play_stop>(play_stop_);
  if (!b) return;
  // The button's look decides between the two directions, so each branch of a story must show the
  // opposite look before it returns.
  const bool showing_play = b->state == paint_btn_play_stop::look::play;
  if (host_->plays_through(c)) {
    // A story playing through holds still, the music coming up meanwhile, and goes on again.
    auto* music = run_long_entity<bg>(w());
    const sound::sound_handle msc{music && music->msc >= 0 ? static_cast<std::uint64_t>(music->msc) : 0};
    if (showing_play) {
      resume_playback();
      c.sound().set_gain(msc, 0, 500);
      b->show(paint_btn_play_stop::look::pause);
    } else {
      pause_playback();
      c.sound().set_gain(msc, 1, 500);
      b->show(paint_btn_play_stop::look::play);
    }
    return;
  }
  if (showing_play) {
    send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "play"});
    command(cmd_play);
  } else {
    send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "stop"});
    // hint_fired gives up without arming itself again while the animation runs, so stopping has to
    // start a new wait: 8 * 60 = 480 frames.
    arm(tm_hint, 8 * 60);
    command(cmd_stop);
  }
}

void paint_scene::stop() {
  auto& c = ctx(*this);
  if (auto* b = w().get_as<paint_btn_play_stop>(play_stop_)) b->show(paint_btn_play_stop::look::play);
  set_animation("start", false);
  // A cue still pending from the playback would otherwise fire over the stopped picture.
  timer[tm_cue] = -1;
  stop_sound(c, anim_snd_);
  fade_music(1);
}

void paint_scene::on_animation_end() { host_->animation_end(*this); }

void paint_scene::first_voice() { host_->first_voice(*this); }

// Desktop builds only: Space starts and stops the animation, Enter plays.
void paint_scene::desktop_keys() {
  auto& c = ctx(*this);
  if (!desktop(c.gs.os_type)) return;
  // Space changes the frame speed alone and leaves sound, music and button as they are; Enter goes
  // through play and its checks.
  if (c.input().key_pressed(key::space)) image_speed = image_speed == 0 ? 1 : 0;
  if (c.input().key_pressed(key::enter)) play();
}

}  // namespace px
