#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace px {

struct options {
  bool headless = false;
  bool verbose = false;  // debug lines on stderr too
  long long frames = -1;  // -1: until quit
  std::string script;
  std::string data_dir;  // empty: $XDG_DATA_HOME/pixters
  std::string assets_dir;  // empty: the built asset tree
  std::string config_file;  // empty: config.json in the assets root
  std::string os = "windows";
  int window_w = 1024, window_h = 575;
  bool fullscreen = false;  // F11 toggles it in the window
  std::optional<std::uint64_t> seed;
  std::string device_lang;  // empty: the system locale
  std::string network;      // "on", "off", or empty: ask the pack server
  std::string audio;        // "device", "loopback", "none"; empty: loopback headless, else device
  std::string analytics_log;
  std::string dump_state;
  std::string screenshot;
  std::string audio_dump;
  int asset_report_frames = 60;
  // The parents' files (empty: the usual places) and the command line's KEY=VALUE on top
  // (--set, and --window / --fullscreen, which are keys of the same file).
  std::string system_conf;
  std::string user_conf;
  std::vector<std::string> conf_set;
  std::vector<std::string> add_pictures;  // copied into the pictures folder at start-up
};

// Parses argv into opts. Returns -1 to go on, otherwise the exit code (0 after --help).
int parse_options(int argc, const char* const* argv, options& opts);

}  // namespace px
