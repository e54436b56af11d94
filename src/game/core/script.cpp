/*
 * Turns the text of an automation script into a list of checked commands, or into one error naming
 * the file, the line and the reason. Each line is trimmed, its first word is looked up in a table
 * of shapes, and the shape decides how the remaining text is split and counted. Checks that belong
 * to single commands, such as ranges and key names, follow the split. Nothing is run here: whoever
 * runs the commands gets arguments as text and can turn the numbers back with script_number,
 * knowing the parser has already refused malformed ones.
 */
#include "game/core/script.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace px {
namespace {

enum class arg_kind { none, number_list, words, rest };

// How the text after a command name is cut up. For words and number_list the argument count must
// lie within min_args and max_args; for rest, min_args only tells the two forms apart: 2 means a
// path and a value, 1 means the whole text as one argument.
struct command_shape {
  arg_kind kind;
  std::size_t min_args;
  std::size_t max_args;
  std::size_t numbers_from;  // arguments from this index on must be numbers
};

const std::map<std::string, command_shape, std::less<>>& shapes() {
  static const std::map<std::string, command_shape, std::less<>> table{
      {"frames", {arg_kind::number_list, 1, 1, 0}},
      {"tap", {arg_kind::number_list, 2, 2, 0}},
      {"down", {arg_kind::number_list, 3, 3, 0}},
      {"move", {arg_kind::number_list, 3, 3, 0}},
      {"up", {arg_kind::number_list, 1, 1, 0}},
      {"key", {arg_kind::words, 1, 1, 1}},
      {"async", {arg_kind::rest, 1, 1, 1}},
      {"until-screen", {arg_kind::words, 1, 2, 1}},
      {"screenshot", {arg_kind::words, 1, 1, 1}},
      {"dump", {arg_kind::words, 1, 1, 1}},
      {"expect", {arg_kind::rest, 2, 2, 2}},
      {"set", {arg_kind::rest, 2, 2, 2}},
      {"open-scene", {arg_kind::words, 1, 1, 1}},
      {"wheel", {arg_kind::number_list, 1, 1, 0}},
      {"solve-gate", {arg_kind::none, 0, 0, 0}},
      {"window", {arg_kind::number_list, 2, 2, 0}},
      {"quit", {arg_kind::none, 0, 0, 0}},
  };
  return table;
}

// Finite numbers only: nan and infinities would reach the runner's integer conversions.
bool is_number(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "12px" is refused although it starts with a number, while
  // "1e3" passes as 1000.
  return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(v);
}

// Counts of frames: whole, and at most a day and a half at 60 frames a second.
constexpr double max_frame_count = 1e7;
// Positions in layout units: far beyond any screen, small enough for every conversion.
constexpr double max_position = 1e6;
// Window sides in pixels: as large as a GL framebuffer is sure to be.
constexpr double max_window_side = 16384;

// True for a whole number within both limits, which are included: 2.5 fails because its floor is
// 2. A nan fails the comparisons.
bool whole_in(double v, double lo, double hi) {
  return v >= lo && v <= hi && v == std::floor(v);
}

// Carriage return counts as blank, so a script with Windows line ends parses like any other.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

double script_number(const std::string& text) {
  double v = 0;
  // The error code can be ignored: from_chars leaves v at 0 when it finds no number or one out of
  // range for a double.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return std::isfinite(v) ? v : 0;
}

std::string script_error::message() const {
  return file + ":" + std::to_string(line) + ": " + reason;
}

std::optional<script> parse_script(const std::string& text, const std::string& file,
                                   script_error& error) {
  script out;
  out.file = file;
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  // Captures line_no by reference, so the error carries the line being read at the moment of the
  // failure. Commands gathered before it are dropped with the local script.
  auto fail = [&](const std::string& reason) {
    error = script_error{file, line_no, reason};
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    std::string line = trim(raw);
    // A '#' starts a comment only as the first character after trimming; further along the line it
    // is part of an argument.
    if (line.empty() || line[0] == '#') continue;
    auto space = line.find_first_of(" \t");
    script_command cmd;
    cmd.line = line_no;
    // Without a blank, space is npos and substr takes the whole line as the name; the next line
    // must test for that case because substr(npos) would throw.
    cmd.name = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
    auto it = shapes().find(cmd.name);
    if (it == shapes().end()) return fail("unknown command '" + cmd.name + "'");
    const command_shape& shape = it->second;
    if (shape.kind == arg_kind::rest && shape.min_args == 2) {
      // "expect PATH VALUE" / "set PATH JSON": the value is the rest of the line.
      auto sp = rest.find_first_of(" \t");
      // rest is already trimmed, so a blank found in it has text on both sides and the value
      // cannot be empty. "set a.b [1, 2]" gives the arguments "a.b" and "[1, 2]", with the inner
      // blank kept.
      if (rest.empty() || sp == std::string::npos) {
        return fail(cmd.name + ": expected a path and a value");
      }
      cmd.args = {rest.substr(0, sp), trim(rest.substr(sp))};
    } else if (shape.kind == arg_kind::rest) {
      if (rest.empty()) return fail(cmd.name + ": expected an argument");
      cmd.args = {rest};
    } else {
      std::istringstream words(rest);
      for (std::string w; words >> w;) cmd.args.push_back(w);
      if (cmd.args.size() < shape.min_args || cmd.args.size() > shape.max_args) {
        return fail(cmd.name + ": wrong number of arguments");
      }
      // Relies on the count check above. Where numbers_from equals the number of arguments, as for
      // "key" with one word, the loop does nothing.
      for (std::size_t i = shape.numbers_from; i < cmd.args.size(); ++i) {
        if (!is_number(cmd.args[i])) return fail(cmd.name + ": '" + cmd.args[i] + "' is no number");
      }
    }
    if (cmd.name == "key") {
      static const char* keys[] = {"back", "end",  "enter",   "space",    "ctrl",
                                   "up",   "down", "page_up", "page_down", "close"};
      bool known = false;
      for (auto* k : keys) known = known || cmd.args[0] == k;
      if (!known) return fail("key: unknown key '" + cmd.args[0] + "'");
    }
    if (cmd.name == "until-screen" && cmd.args.size() == 2 && !is_number(cmd.args[1])) {
      return fail("until-screen: '" + cmd.args[1] + "' is no number");
    }
    if ((cmd.name == "down" || cmd.name == "move" || cmd.name == "up")) {
      if (!whole_in(script_number(cmd.args[0]), 0, 4)) return fail(cmd.name + ": touch point 0..4");
    }
    if (cmd.name == "frames") {
      const double n = script_number(cmd.args[0]);
      // whole_in would refuse a negative count too; testing it first gives it a message of its
      // own.
      if (n < 0) return fail("frames: negative count");
      if (!whole_in(n, 0, max_frame_count)) {
        return fail("frames: '" + cmd.args[0] + "' is no whole count up to 10000000");
      }
    }
    if (cmd.name == "until-screen" && cmd.args.size() == 2 &&
        !whole_in(script_number(cmd.args[1]), 0, max_frame_count)) {
      return fail("until-screen: '" + cmd.args[1] + "' is no whole count up to 10000000");
    }
    if (cmd.name == "window") {
      for (const auto& a : cmd.args) {
        if (!whole_in(script_number(a), 1, max_window_side)) {
          return fail("window: '" + a + "' is no whole size from 1 to 16384");
        }
      }
    }
    if (cmd.name == "tap" || cmd.name == "down" || cmd.name == "move") {
      // Both arguments of tap are positions, but down and move have the touch point at index 0, so
      // their positions start at 1.
      for (std::size_t i = cmd.name == "tap" ? 0 : 1; i < cmd.args.size(); ++i) {
        if (std::fabs(script_number(cmd.args[i])) > max_position) {
          return fail(cmd.name + ": position '" + cmd.args[i] + "' out of range");
        }
      }
    }
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

std::optional<script> load_script(const std::string& path, script_error& error) {
  std::ifstream f(path, std::ios::binary);  // not the save area: the automation's script
  if (!f) {
    error = script_error{path, 0, "cannot open the script"};
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse_script(ss.str(), path, error);
}

}  // namespace px
