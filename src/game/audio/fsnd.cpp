/*
 * Speaks voice lines from streamed files under a priority rule. snd_lfplay clears or refuses,
 * creates the entity and starts it by command; on_step then polls the stream position to notice
 * the end or a stall. A line that ends or stalls is closed and destroyed before its requester's
 * command runs.
 */
#include "game/audio/fsnd.hpp"

#include <filesystem>

#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"

namespace px {

namespace {
constexpr double dipped_gain = 0.5;
constexpr double dip_ms = 30, rise_ms = 60;
}  // namespace

fsnd* snd_lfplay(game_context& c, const std::string& name, int prior, handle cb_obj, int cb_ev,
                 int pd) {
  // Lower lines give way; the first equal or higher one refuses the request.
  for (auto* other : c.w().all<fsnd>()) {
    // With a line of priority 3 present, a request of 3 is refused and one of 4 stops it.
    if (other->prior < prior) {
      other->stop();
    } else {
      return nullptr;
    }
  }
  auto& line = c.w().create<fsnd>(0, 0, -1);
  line.name = name;
  line.prior = prior;
  line.cb_obj = cb_obj;
  line.cb_ev = cb_ev;
  line.pd = pd;
  // The start command can destroy the line at once, so it is looked up again by handle rather than
  // returned by address.
  const handle h = line.self();
  line.command(fsnd::cmd_start);
  return c.w().get_as<fsnd>(h);
}

sound::sound_system& fsnd::ctx_sound() const {
  return ctx(*this).sound();
}

void fsnd::call_back() {
  w().run_command(cb_obj, cb_ev);
}

void fsnd::close() {
  // on_step closes before it destroys, and on_destroy closes again; only the first call does the
  // work.
  if (closed_) return;
  closed_ = true;
  auto& s = ctx_sound();
  s.stop(sound);
  if (stream) s.destroy_stream(stream);
  stream = {};
  for (auto* other : w().all<fsnd>()) {
    // The group stays dipped while another line is still heard.
    if (other != this && s.is_playing(other->sound)) return;
  }
  s.set_group_gain(1, rise_ms);
}

void fsnd::on_command(int n) {
  if (n != cmd_start) return;
  auto& c = ctx(*this);
  if (c.gs.sound == 0) {
    // No stream was opened and no gain dipped, so close() must have nothing to undo.
    closed_ = true;
    w().destroy(*this);
    call_back();
    return;
  }
  const bool has_ext = std::filesystem::path(name).has_extension();
  f_name = c.gs.current_mod + "/" + name + (has_ext ? "" : ".ogg");
  log_debug("voice " + name + " priority " + std::to_string(prior) + " extension " +
           (has_ext ? "given" : "none") + " path " + f_name);
  auto file = c.svc().voices->resolve(f_name);
  if (!file) {
    // For "hello" under "fr", "fr/hello.ogg" is tried first, then "en/hello.ogg".
    f_name = "en/" + name + (has_ext ? "" : ".ogg");
    file = c.svc().voices->resolve(f_name);
  }
  if (!file) {
    closed_ = true;
    w().destroy(*this);
    call_back();
    return;
  }
  auto& s = c.sound();
  stream = s.open_stream(file->string());
  sound = s.play_stream(stream, sound::default_priority);
  s.set_gain(sound, c.gs.sound);
  s.set_group_gain(dipped_gain, dip_ms);
  is_set = 1;
}

void fsnd::on_step() {
  if (is_set != 1) return;
  auto& s = ctx_sound();
  // A line paused with everything else (the age gate) is waiting, not stalled.
  if (s.is_paused(sound)) return;
  const double pos = s.position(sound);
  if (pos == pre_pos) {
    // Only frames in a row count, since a moving position resets kill; a stream that never leaves
    // 0 is caught too.
    if (++kill >= stall_frames) {
      close();
      log_debug("KIlll true");
      w().destroy(*this);
      call_back();
      return;
    }
  } else {
    pre_pos = pos;
    kill = 0;
  }
  if (pos > 0) {
    // Remembered so that a later position of 0 means the end and not a slow start.
    is_playing = 1;
  } else if (is_playing == 1) {
    close();
    if (pd == 0) {
      w().destroy(*this);
      call_back();
    } else {
      // Stops the polling in on_step while the pd delay runs.
      is_set = 0;
      arm(tm_late_callback, pd);
    }
  }
}

void fsnd::on_timer(int n) {
  if (n != tm_late_callback) return;
  w().destroy(*this);
  call_back();
}

void fsnd::on_screen_end() {
  cb_obj = {};  // a line cut off by its screen calls nobody back
  w().destroy(*this);
}

void fsnd::on_destroy() {
  close();
}

void fsnd::describe(nlohmann::json& out) const {
  out["name"] = name;
  out["f_name"] = f_name;
  out["prior"] = prior;
  out["is_set"] = is_set;
  out["is_playing"] = is_playing;
  out["kill"] = kill;
  out["pd"] = pd;
}

}  // namespace px
