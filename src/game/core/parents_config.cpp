/*
 * Reads the family's presets and answers questions about them. File lines and command-line pairs
 * all end in set(), which looks the key up in parents_keys, normalises the text and stores it with
 * its origin. A later good value replaces an earlier one and a bad one changes nothing, so callers
 * must apply the sources from weakest to strongest. The getters go through raw(), which falls back
 * to the table's default for a key that was not set.
 */
#include "game/core/parents_config.hpp"

// Narrow text only: keys are ASCII names, values short words and numbers.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "game/content/languages.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {

// A parents' file is a dozen lines; anything far bigger is not one.
constexpr std::uintmax_t max_conf_bytes = 64 * read_cap::kib;

// The match is exact, case included: "Sound" is an unknown key although its value may be in any
// case. Null for a name not in the table.
const conf_key* find_key(std::string_view name) {
  for (const conf_key& k : parents_keys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Accepts the text only if all of it is a number in lo..hi, and leaves out untouched otherwise.
// Six characters at most keep the value well inside an int. "90" passes for 0..1440; "90m", "+90"
// and "1441" do not.
bool whole_number(std::string_view s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Completes the "expected ..." reason in the log, so it must change together with the ranges and
// words normalise_conf_value accepts.
const char* kind_words(conf_kind kind) {
  switch (kind) {
    case conf_kind::flag: return "true or false";
    case conf_kind::minutes: return "a whole number of minutes from 0 to 1440";
    case conf_kind::size: return "a size WxH such as 1280x720";
    case conf_kind::age_gate: return "auto, never or always";
    case conf_kind::language: return "a language code such as en, de or ja";
  }
  return "";
}

}  // namespace

// Each case returns the one stored spelling or breaks out to the shared failure at the end. No
// accepted value is empty, which is why set() can take an empty result as refusal. " YES " becomes
// "true" and "007" minutes become "7".
std::string normalise_conf_value(conf_kind kind, std::string_view text, std::string& why) {
  const std::string v = lower(trim(text));
  why.clear();
  switch (kind) {
    case conf_kind::flag:
      if (v == "true" || v == "yes" || v == "on" || v == "1") return "true";
      if (v == "false" || v == "no" || v == "off" || v == "0") return "false";
      break;
    case conf_kind::minutes: {
      int n = 0;
      if (whole_number(v, 0, 1440, n)) return std::to_string(n);
      break;
    }
    case conf_kind::size: {
      const auto x = v.find('x');
      int w = 0, h = 0;
      // Both sides must be whole numbers from 1 to 16384. "1280X720" is lower-cased and passes;
      // "1280 x 720" fails on the inner blanks, and "1x2x3" because "2x3" is no number.
      if (x != std::string::npos && whole_number(std::string_view(v).substr(0, x), 1, 16384, w) &&
          whole_number(std::string_view(v).substr(x + 1), 1, 16384, h)) {
        return std::to_string(w) + "x" + std::to_string(h);
      }
      break;
    }
    case conf_kind::age_gate:
      if (v == "auto" || v == "never" || v == "always") return v;
      break;
    case conf_kind::language:
      for (const language_def& l : game_languages) {
        // The text is already lower case, so only a lower-case code in game_languages can match.
        if (v == l.code) return v;
      }
      break;
  }
  why = std::string("expected ") + kind_words(kind);
  return {};
}

// A variable that is set but empty counts as not set, here and in user_conf_path().
fs::path system_conf_path() {
  if (const char* p = std::getenv("PIXTERS_SYSTEM_CONF"); p && *p) return p;
  return "/etc/pixters/pixters.conf";
}

fs::path user_conf_path() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return fs::path(xdg) / "pixters" / "pixters.conf";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".config" / "pixters" / "pixters.conf";
  }
  return {};
}

void parents_config::read_file(const fs::path& file) {
  if (file.empty()) return;
  const std::string name = file.string();
  const bounded_file in = read_bounded(file, max_conf_bytes);  // not the save area: ~/.config
  if (in.missing()) return;  // no file: nothing preset there
  if (!in) {
    log_line("pixters.conf: " + name + ": " + in.why + "; ignored");
    return;
  }
  CSimpleIniA ini;
  if (ini.LoadData(in.bytes) < 0) {
    log_line("pixters.conf: " + name + " is no INI file; ignored");
    return;
  }
  // Noted only once the content has parsed, so files_read() leaves out missing and refused files.
  files_.push_back(name);
  CSimpleIniA::TNamesDepend sections;
  ini.GetAllSections(sections);
  // File order, for sections and keys alike, decides who wins: with sound at the top and again
  // under [pixters], the later one is stored last and stays.
  sections.sort(CSimpleIniA::Entry::LoadOrder());
  for (const auto& section : sections) {
    const std::string s = section.pItem;
    // The keys stand at the top of the file; a [pixters] heading is also understood.
    if (!s.empty() && s != "pixters") {
      log_line("pixters.conf: " + name + ": unknown section [" + s + "]; ignored");
      continue;
    }
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section.pItem, keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& key : keys) {
      const char* v = ini.GetValue(section.pItem, key.pItem, "");
      set(trim(key.pItem), v ? v : "", name);
    }
  }
}

// An empty language returns true but stores nothing, so a "de" from an earlier file stays in
// force.
bool parents_config::set(std::string_view key, std::string_view text, const std::string& where) {
  const conf_key* k = find_key(key);
  if (!k) {
    log_line("pixters.conf: " + where + ": unknown key \"" + std::string(key) + "\"; ignored");
    return false;
  }
  // "language =" left empty means no preset, as if the line were not there.
  if (k->kind == conf_kind::language && trim(text).empty()) return true;
  std::string why;
  std::string v = normalise_conf_value(k->kind, text, why);
  if (v.empty()) {
    // Read before anything is stored, so the log names the value that stays: an earlier source's,
    // or the default.
    const std::string kept = raw(key);
    log_line("pixters.conf: " + where + ": " + k->name + " = \"" + std::string(trim(text)) +
             "\" is not usable (" + why + "); using " +
             (kept.empty() ? std::string("no preset") : "\"" + kept + "\"") +
             (given(key) ? "" : " (the default)"));
    return false;
  }
  values_[k->name] = value{std::move(v), where};
  return true;
}

// Splits at the first '=', so any further one belongs to the value. Only the key is trimmed here;
// set() trims the value.
bool parents_config::set_pair(std::string_view pair, const std::string& where) {
  const auto eq = pair.find('=');
  if (eq == std::string_view::npos) {
    log_line("pixters.conf: " + where + ": \"" + std::string(pair) +
             "\" is not KEY=VALUE; ignored");
    return false;
  }
  return set(trim(pair.substr(0, eq)), pair.substr(eq + 1), where);
}

bool parents_config::given(std::string_view key) const { return values_.count(key) > 0; }

// An unknown key gives empty text, which the getters turn into false, 0, "" or {0, 0}.
std::string parents_config::raw(std::string_view key) const {
  if (const auto it = values_.find(key); it != values_.end()) return it->second.text;
  const conf_key* k = find_key(key);
  return k ? k->fallback : "";
}

bool parents_config::flag(std::string_view key) const { return raw(key) == "true"; }

// 0 also stands for text that is no number, such as a flag's "true".
int parents_config::number(std::string_view key) const {
  const std::string v = raw(key);
  int n = 0;
  return whole_number(v, 0, 1 << 30, n) ? n : 0;
}

std::string parents_config::text(std::string_view key) const { return raw(key); }

// Parses the stored "WxH" again: "1024x575" gives {1024, 575}, and a key of another kind {0, 0}.
std::pair<int, int> parents_config::size(std::string_view key) const {
  const std::string v = raw(key);
  const auto x = v.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !whole_number(std::string_view(v).substr(0, x), 1, 16384, w) ||
      !whole_number(std::string_view(v).substr(x + 1), 1, 16384, h)) {
    return {0, 0};
  }
  return {w, h};
}

// Walks the table, not the stored values, so keys nobody set appear too, marked "default".
nlohmann::json parents_config::describe() const {
  nlohmann::json out = nlohmann::json::object();
  for (const conf_key& k : parents_keys) {
    const auto it = values_.find(std::string_view(k.name));
    out[k.name] = {{"value", raw(k.name)},
                   {"from", it == values_.end() ? std::string("default") : it->second.from}};
  }
  return out;
}

}  // namespace px
