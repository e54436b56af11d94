#pragma once
// What a family presets for the child: pixters.conf, INI, read from the system's file for every
// account, then the account's own file, then the command line; each later one wins. A value
// that cannot be used is logged once and the one below it stays (in the end the default).
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace px {

enum class conf_kind {
  flag,      // true / false (also yes / no, on / off, 1 / 0)
  minutes,   // a whole number from 0 to 1440
  size,      // WxH in screen points
  age_gate,  // auto / never / always
  language,  // one of the game's language codes
};

struct conf_key {
  const char* name;
  conf_kind kind;
  const char* fallback;  // in the file's own spelling
};

// Every key a family may set. A new key is one line here; read it with flag(), number(),
// text() or size(), and describe it in packaging/pixters.6 and packaging/pixters.conf.
inline constexpr conf_key parents_keys[] = {
    {"fullscreen", conf_kind::flag, "false"},
    {"window", conf_kind::size, "1024x575"},
    {"sound", conf_kind::flag, "true"},
    {"music", conf_kind::flag, "true"},
    {"language", conf_kind::language, ""},
    {"allow_quit", conf_kind::flag, "true"},
    {"play_minutes", conf_kind::minutes, "0"},
    {"age_gate", conf_kind::age_gate, "auto"},
    {"colour_symbols", conf_kind::flag, "false"},
    {"export_on_complete", conf_kind::flag, "false"},
};

// Where the two files are: $PIXTERS_SYSTEM_CONF or /etc/pixters/pixters.conf, and
// $XDG_CONFIG_HOME/pixters/pixters.conf (else ~/.config/pixters/pixters.conf; none without
// either).
std::filesystem::path system_conf_path();
std::filesystem::path user_conf_path();

class parents_config {
 public:
  // A missing file is no file; an unreadable one is one log line. Later reads win.
  void read_file(const std::filesystem::path& file);
  // One "key=value" (the command line's --set, --window, --fullscreen); false when unusable.
  bool set(std::string_view key, std::string_view value, const std::string& where);
  bool set_pair(std::string_view key_equals_value, const std::string& where);

  // Whether a file or the command line set the key (else the reads give the default).
  bool given(std::string_view key) const;
  bool flag(std::string_view key) const;
  int number(std::string_view key) const;
  std::string text(std::string_view key) const;
  std::pair<int, int> size(std::string_view key) const;

  // Every key with the value in force, and where it came from.
  nlohmann::json describe() const;
  // The file names read, in order (for the log line at start-up).
  const std::vector<std::string>& files_read() const { return files_; }

 private:
  struct value {
    std::string text;  // normalised: "true"/"false", "WxH", a number, a code
    std::string from;
  };
  std::string raw(std::string_view key) const;
  std::map<std::string, value, std::less<>> values_;
  std::vector<std::string> files_;
};

// The value normalised, or empty with the reason when the text is no value of that kind.
std::string normalise_conf_value(conf_kind kind, std::string_view text, std::string& why);

}  // namespace px
