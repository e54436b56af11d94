/*
 * Plays a script against the running game, with before_frame() called ahead of each frame and
 * after_frame() behind it. before_frame() first finishes what earlier commands left waiting, in
 * the order frame count, pending release, awaited screen; then it runs commands until one needs a
 * frame, fails or ends the script. Input goes through the game's own queue, and run_instant()
 * handles the commands that need no waiting. A failure keeps its text in error_ with the script's
 * file and line.
 */
#include "game/app/automation.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "game/app/game.hpp"
#include "game/core/screens.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/platform/json_depth.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

// Walks one part at a time and returns a pointer into root, so it lasts only as long as root does.
// An empty path gives root itself; a missing key, a bad index or a step into a plain value gives
// nullptr.
const nlohmann::json* json_at_path(const nlohmann::json& root, const std::string& path) {
  const nlohmann::json* cur = &root;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '.');) {
    if (cur->is_object()) {
      auto it = cur->find(part);
      if (it == cur->end()) return nullptr;
      cur = &*it;
    } else if (cur->is_array()) {
      char* end = nullptr;
      unsigned long idx = std::strtoul(part.c_str(), &end, 10);
      // strtoul stops at the first character that is no digit, so "3x" is refused by *end.
      if (part.empty() || *end != '\0' || idx >= cur->size()) return nullptr;
      cur = &(*cur)[idx];
    } else {
      return nullptr;
    }
  }
  return cur;
}

namespace {
// A value in a script is JSON where it parses, else a plain text.
nlohmann::json parse_value(const std::string& text) {
  // 5 becomes a number and true a boolean, while fox does not parse and stays text.
  auto v = nlohmann::json::parse(text, nullptr, false);
  if (v.is_discarded()) return nlohmann::json(text);
  return v;
}

// The place a dotted path ("completed.fox", "colors.3") names in the settings map, made when
// missing. A list takes an index up to its length (the length appends); the path may not
// pass through a plain value.
nlohmann::json* settings_slot(nlohmann::json& root, const std::string& path, std::string& reason) {
  nlohmann::json* cur = &root;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '.');) {
    // Once a part is newly made, everything under it is a null turned into a map, so a path can
    // fail only before it has changed anything. It also means that a number below a missing parent
    // becomes a map key, not a list index.
    if (cur->is_null()) *cur = nlohmann::json::object();
    if (cur->is_object()) {
      cur = &(*cur)[part];
    } else if (cur->is_array()) {
      std::size_t idx = 0;
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), idx);
      if (part.empty() || ec != std::errc{} || end != part.data() + part.size() ||
          idx > cur->size()) {
        reason = "set: '" + part + "' is no index of a list of " + std::to_string(cur->size());
        return nullptr;
      }
      // With three entries, 3 appends and 4 is refused. The address is taken after the append,
      // since that may move the elements.
      if (idx == cur->size()) cur->push_back(nullptr);
      cur = &(*cur)[idx];
    } else {
      reason = "set: settings." + path + " passes through a plain value";
      return nullptr;
    }
  }
  return cur;
}

// A whole-number field takes only whole numbers it can hold: a float out of range would
// reach an undefined conversion. Lists are checked by their first element.
bool fits_number_kind(const nlohmann::json& old, nlohmann::json& value) {
  if (old.is_array() && value.is_array()) {
    // An empty list has no element to judge by, so it takes anything.
    if (old.empty()) return true;
    for (auto& v : value) {
      if (!fits_number_kind(old.front(), v)) return false;
    }
    return true;
  }
  // Other kinds pass here; from_json judges them when the state is read back.
  if (!old.is_number_integer() || !value.is_number()) return true;
  if (value.is_number_integer()) return true;
  const double d = value.get<double>();
  const double lo = old.is_number_unsigned() ? 0.0 : -2147483648.0;
  const double hi = old.is_number_unsigned() ? 4294967295.0 : 2147483647.0;
  if (!std::isfinite(d) || d < lo || d > hi || d != std::floor(d)) return false;
  // 3.0 is stored as 3, so the field keeps its integer kind; 3.5 was refused above.
  value = static_cast<std::int64_t>(d);
  return true;
}

key key_named(const std::string& name) {
  if (name == "end") return key::end;
  if (name == "enter") return key::enter;
  if (name == "space") return key::space;
  if (name == "ctrl") return key::ctrl;
  if (name == "up") return key::up;
  if (name == "down") return key::down;
  if (name == "page_up") return key::page_up;
  if (name == "page_down") return key::page_down;
  if (name == "close") return key::close;
  // Reached by "back" and by a name not listed above.
  return key::back;
}
}  // namespace

automation::automation(game& g, script s) : game_(g), script_(std::move(s)) {}

automation::status automation::fail(const script_command& cmd, const std::string& reason) {
  error_ = script_error{script_.file, cmd.line, reason}.message();
  log_line("script failed: " + error_);
  return status::failed;
}

void automation::touch(int kind, int index, double lx, double ly) {
  double wx = 0, wy = 0;
  // Scripts speak in layout units and the queue takes window positions, so a script finds its
  // target in a window of another size.
  game_.input().mapping().to_window(lx, ly, wx, wy);
  game_.input().push({static_cast<input_event::kind>(kind), index, wx, wy});
}

automation::status automation::before_frame() {
  if (game_.quitting()) return status::done;
  if (wait_frames_ > 0) return status::run_frame;
  if (tap_release_pending_) {
    tap_release_pending_ = false;
    game_.input().push({input_event::kind::touch_up, 0, 0, 0});
    wait_frames_ = 1;
    return status::run_frame;
  }
  if (!until_screen_.empty()) {
    // The screen is checked before the limit, so arriving on the last allowed frame still counts.
    if (game_.w().current_screen_name() == until_screen_) {
      until_screen_.clear();
    } else if (until_left_-- <= 0) {
      error_ = script_error{script_.file, until_line_,
                            "until-screen: still on '" + game_.w().current_screen_name() +
                                "', not '" + until_screen_ + "'"}
                   .message();
      log_line("script failed: " + error_);
      return status::failed;
    } else {
      return status::run_frame;
    }
  }
  while (next_ < script_.commands.size()) {
    const script_command& cmd = script_.commands[next_++];
    if (cmd.name == "frames") {
      wait_frames_ = static_cast<long long>(script_number(cmd.args[0]));
      if (wait_frames_ > 0) return status::run_frame;
      continue;
    }
    if (cmd.name == "tap") {
      touch(static_cast<int>(input_event::kind::touch_down), 0, script_number(cmd.args[0]),
            script_number(cmd.args[1]));
      // Three frames run with the finger down, then the release gets one of its own, so a tap
      // takes four frames before the next command.
      wait_frames_ = 3;
      tap_release_pending_ = true;
      return status::run_frame;
    }
    if (cmd.name == "solve-gate") {
      // A grown-up's tap on the gate's right answer, through the same path as a finger.
      const auto* gate = game_.w().first<captcha>();
      const capBtn* right = nullptr;
      if (gate) {
        for (const auto* b : game_.w().all<capBtn>())
          if (b->number == gate->num3) right = b;
      }
      if (!right) return fail(cmd, "solve-gate: no parental gate is open");
      touch(static_cast<int>(input_event::kind::touch_down), 0, right->x, right->y);
      wait_frames_ = 3;
      tap_release_pending_ = true;
      return status::run_frame;
    }
    if (cmd.name == "until-screen") {
      // A misspelt name fails at once instead of using up the limit.
      if (screen_by_name(cmd.args[0]) < 0) return fail(cmd, "unknown screen '" + cmd.args[0] + "'");
      until_screen_ = cmd.args[0];
      until_left_ = cmd.args.size() > 1 ? static_cast<long long>(script_number(cmd.args[1])) : 1200;
      until_line_ = cmd.line;
      if (game_.w().current_screen_name() == until_screen_) {
        until_screen_.clear();
        continue;
      }
      // The frame about to run is counted here: with a limit of 3, three frames pass and the
      // fourth check fails.
      --until_left_;
      return status::run_frame;
    }
    if (cmd.name == "quit") {
      game_.request_quit();
      return status::done;
    }
    std::string reason;
    if (!run_instant(cmd, reason)) return fail(cmd, reason);
  }
  return status::done;
}

void automation::after_frame() {
  // This is where a wait runs down; without this call before_frame() would go on asking for
  // frames.
  if (wait_frames_ > 0) --wait_frames_;
}

bool automation::run_instant(const script_command& cmd, std::string& reason) {
  using k = input_event::kind;
  auto& c = game_.context();
  if (cmd.name == "down" || cmd.name == "move") {
    touch(static_cast<int>(cmd.name == "down" ? k::touch_down : k::touch_move),
          static_cast<int>(script_number(cmd.args[0])), script_number(cmd.args[1]), script_number(cmd.args[2]));
    return true;
  }
  if (cmd.name == "up") {
    game_.input().push({k::touch_up, static_cast<int>(script_number(cmd.args[0])), 0, 0});
    return true;
  }
  if (cmd.name == "key") {
    int index = static_cast<int>(key_named(cmd.args[0]));
    game_.input().push({k::key_down, index, 0, 0});
    game_.input().push({k::key_up, index, 0, 0});
    return true;
  }
  if (cmd.name == "wheel") {
    game_.input().push({k::wheel, 0, 0, script_number(cmd.args[0])});
    return true;
  }
  if (cmd.name == "window") {
    // As a window manager would: the game notices the new size at the next frame.
    c.plat().set_window_size(static_cast<int>(script_number(cmd.args[0])),
                             static_cast<int>(script_number(cmd.args[1])));
    return true;
  }
  if (cmd.name == "async") {
    if (!json_depth_within(cmd.args[0])) {
      reason = "async: nested too deeply";
      return false;
    }
    auto message = nlohmann::json::parse(cmd.args[0], nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
      reason = "async: not a JSON map";
      return false;
    }
    game_.w().post_async(std::move(message));
    return true;
  }
  if (cmd.name == "dump") {
    return game_.write_state(cmd.args[0], reason);
  }
  if (cmd.name == "screenshot") {
    return c.gfx().screenshot(cmd.args[0], reason);
  }
  if (cmd.name == "expect") {
    auto state = game_.state_json();
    const nlohmann::json* actual = json_at_path(state, cmd.args[0]);
    nlohmann::json wanted = parse_value(cmd.args[1]);
    // A missing path fails even when null is wanted; a null that is present passes.
    if (!actual) {
      reason = "expect: " + cmd.args[0] + " is absent (wanted " + wanted.dump() + ")";
      return false;
    }
    // Numbers compare by value, so 3 equals 3.0.
    if (*actual != wanted) {
      reason = "expect: " + cmd.args[0] + " is " + actual->dump() + ", wanted " + wanted.dump();
      return false;
    }
    return true;
  }
  if (cmd.name == "set") {
    const std::string& path = cmd.args[0];
    nlohmann::json value = parse_value(cmd.args[1]);
    const std::string gs_prefix = "game_state.";
    const std::string set_prefix = "settings.";
    if (path.rfind(gs_prefix, 0) == 0) {
      // The rest of the path is one field name: dots in it are not walked, unlike in settings.
      std::string field = path.substr(gs_prefix.size());
      // The whole state goes to JSON, one field is replaced, and from_json reads it all back, so a
      // value of a type it cannot convert shows up as an exception and becomes the reason.
      nlohmann::json j = c.gs;
      if (!j.contains(field)) {
        reason = "set: game_state has no field '" + field + "'";
        return false;
      }
      if (!fits_number_kind(j[field], value)) {
        reason = "set: game_state." + field + " takes a whole number in range, not " + value.dump();
        return false;
      }
      j[field] = value;
      try {
        from_json(j, c.gs);
      } catch (const nlohmann::json::exception& e) {
        reason = std::string("set: ") + e.what();
        return false;
      }
      return true;
    }
    if (path.rfind(set_prefix, 0) == 0) {
      nlohmann::json* slot = settings_slot(c.gs.setting, path.substr(set_prefix.size()), reason);
      if (!slot) return false;
      *slot = std::move(value);
      // A settings change is saved at once; a game_state change above is not saved here.
      c.settings().save();
      return true;
    }
    reason = "set: path must start with game_state. or settings.";
    return false;
  }
  if (cmd.name == "open-scene") {
    return c.open_scene(cmd.args[0], reason);
  }
  // Commands that wait, and quit, are taken by before_frame() and do not get here.
  reason = "unhandled command '" + cmd.name + "'";
  return false;
}

}  // namespace px
