/*
 * Each step adds a frame to the day's budget while the screen counts as play, and three phases act
 * on the result: counting turns to due when the budget is used up, due turns to resting at the
 * first calm moment, and only grant() goes back to counting. The budget is saved at intervals, at
 * a change of day, when it runs out, on a grant, and on destruction if frames are still unsaved. A
 * limit of zero or less switches the counting off.
 */
#include "game/playtime/play_clock.hpp"

#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/ui/btn.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void play_clock::on_create() {
  persistent = true;
  x = y = -500;
  auto& c = ctx(*this);
  limit_ = static_cast<long long>(c.parents.number("play_minutes")) * frames_per_minute;
  std::string why;
  // Having no file yet is expected and not logged; other load failures and a rejected map are. In
  // all these cases the count starts at zero.
  if (auto stored = c.saves().load(c.saves().paths().play_time(), &why)) {
    if (auto b = play_budget::from_json(*stored)) {
      budget_ = *b;
    } else {
      log_line("play time: play_time.json is not ours; today counts from now");
    }
  } else if (why != "no file") {
    log_line("play time: " + why + "; today counts from now");
  }
  // Clears a stored budget from another day and gives a fresh one its date.
  budget_.begin_day(local_day());
  if (limit_ > 0) {
    log_line("play time: " + std::to_string(budget_.played / frames_per_minute) + " of " +
             std::to_string(limit_ / frames_per_minute) + " minutes played today");
  }
}

// A grown-up's screens and the resting screen itself are no play.
bool play_clock::counts_here() const {
  const int s = w().current_screen();
  return s != rm_rest && s != rm_parental && s != rm_age_input;
}

// Nothing is cut short: no screen change under way, no picture or story page playing.
bool play_clock::calm() const {
  const int s = w().current_screen();
  if (s == rm_start || s == rm_swap || transition_in_progress(w())) return false;
  for (const paint_scene* p : w().all<paint_scene>()) {
    // A scene holds the change back only while it runs its "start" animation; the skeleton is
    // checked for being empty before its state is read.
    if (p->running() && !p->skeleton().empty() &&
        p->skeleton().instance().state().animation_name() == "start") {
      return false;
    }
  }
  return true;
}

void play_clock::on_step() {
  if (limit_ <= 0) return;
  auto& c = ctx(*this);
  // Past midnight the new day starts (the resting screen still waits for a grown-up).
  if (w().frame() % 60 == 0) {
    const std::string today = local_day();
    if (today != budget_.day) {
      // Only the counts are reset, not the phase: a clock that is already due still goes to rest,
      // and only grant() brings it back to counting.
      budget_.begin_day(today);
      save();
    }
  }
  if (phase_ == phase::counting && counts_here()) {
    ++budget_.played;
    // save() zeroes unsaved_, so this fires after every 600 counted frames, about ten seconds of
    // play.
    if (++unsaved_ >= save_every) save();
    if (budget_.used_up(limit_)) {
      phase_ = phase::due;
      log_line("play time: today's " + std::to_string(limit_ / frames_per_minute) +
               " minutes are used up");
      save();
    }
  }
  // Catches a budget that was already spent when it was loaded, even on a screen that doesn't
  // count, where the block above is not entered.
  if (phase_ == phase::counting && budget_.used_up(limit_)) phase_ = phase::due;
  if (phase_ == phase::due && calm()) {
    phase_ = phase::resting;
    room_goto_ext(c, rm_rest, 0, 1);
  }
  // Whatever led away from the resting screen (a restart routes to the menu) leads back.
  if (phase_ == phase::resting && w().current_screen() != rm_rest && calm()) {
    room_goto_ext(c, rm_rest, 0, 1);
  }
}

void play_clock::grant() {
  // With a limit of 20 minutes, 72000 frames, all of them played, extra becomes 72000 and the
  // allowance 144000. Time played is kept, not set back.
  budget_.grant();
  phase_ = phase::counting;
  log_line("play time: a grown-up gave another " + std::to_string(limit_ / frames_per_minute) +
           " minutes");
  save();
}

void play_clock::save() {
  // Zeroed whatever the outcome of the write, so a failed save is not repeated on every step but
  // waits for the next interval or event that saves.
  unsaved_ = 0;
  auto& c = ctx(*this);
  std::string error;
  if (c.saves().keeps_maps() && !c.saves().save(c.saves().paths().play_time(), budget_.to_json(), error)) {
    log_line("play time: not saved: " + error);
  }
}

void play_clock::on_destroy() {
  if (limit_ > 0 && unsaved_ > 0) save();
}

void play_clock::describe(nlohmann::json& out) const {
  out["limit"] = limit_;
  out["played"] = budget_.played;
  out["allowed"] = budget_.allowed(limit_);
  out["day"] = budget_.day;
  out["phase"] = phase_ == phase::counting ? "counting" : phase_ == phase::due ? "due" : "resting";
}

}  // namespace px
