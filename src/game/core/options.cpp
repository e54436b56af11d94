/*
 * Fills an options struct from the command line with CLI11. Options are bound to fields, so
 * parsing writes straight into opts and whatever is not given keeps the struct's default. Window
 * size, seed and --set pairs go through locals first, because they need a check, a test for having
 * been given, or a merge into conf_set.
 */
#include "game/core/options.hpp"

#include <CLI/CLI.hpp>
#include <regex>

namespace px {

int parse_options(int argc, const char* const* argv, options& opts) {
  CLI::App app{"Pixters: a colouring game for small children"};
  app.add_flag("--headless", opts.headless, "Run without a window (EGL surfaceless, no display)");
  app.add_flag("--verbose", opts.verbose, "Print the debug lines too");
  app.add_option("--frames", opts.frames, "Run this many frames, then exit");
  app.add_option("--script", opts.script, "Automation script to run")->check(CLI::ExistingFile);
  app.add_option("--data-dir", opts.data_dir, "Save area (default $XDG_DATA_HOME/pixters)");
  app.add_option("--assets", opts.assets_dir, "Asset tree (default: the installed one, else the built one)");
  app.add_option("--config", opts.config_file, "Settings of the implementation (config.json)");
  app.add_option("--os", opts.os, "Operating system to behave as")
      ->check(CLI::IsMember({"windows", "linux", "android", "ios"}));
  // CLI11 holds a reference to this string and fills it during parse, so it must live until then,
  // as must sets and seed.
  std::string window;
  app.add_option("--window", window, "Window size WxH (default 1024x575)");
  auto* fullscreen_opt =
      app.add_flag("--fullscreen", opts.fullscreen, "Start full screen (F11 toggles)");
  std::vector<std::string> sets;
  app.add_option("--set", sets, "A parents' setting KEY=VALUE, as in pixters.conf (wins over it)")
      ->type_name("KEY=VALUE");
  std::uint64_t seed = 0;
  auto* seed_opt = app.add_option("--seed", seed, "Seed of the random generator");
  app.add_option("--device-lang", opts.device_lang, "Device language code");
  app.add_option("--network", opts.network,
                 "Network state. off: no request of any kind (no pack server, no file:// pack "
                 "source, no download). Default: an http(s) pack source's host accepts a "
                 "connection; a file:// source's index.json is readable")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option("--audio", opts.audio, "Audio back-end")
      ->check(CLI::IsMember({"device", "loopback", "none"}));
  app.add_option("--analytics-log", opts.analytics_log, "Write every analytics call here");
  app.add_option("--dump-state", opts.dump_state, "Write the state JSON here at exit");
  app.add_option("--screenshot", opts.screenshot, "Write the window image here at exit");
  app.add_option("--audio-dump", opts.audio_dump, "Write the loopback mix here (WAV)");
  app.add_option("--asset-report-frames", opts.asset_report_frames,
                 "Phones: frames until the asset-copy report; -1 never");
  app.add_option("--add-picture", opts.add_pictures,
                 "Add these line-art files (PNG, JPEG, SVG) to the family's own pictures");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here as an exception too; exit prints the text and yields the code.
    return app.exit(e);
  }
  if (!window.empty()) {
    std::smatch m;
    // At most five digits a side, so stoi cannot overflow: 1280x720 gives 1280 and 720, while
    // 1280x returns 2.
    static const std::regex re(R"((\d{1,5})x(\d{1,5}))");
    if (!std::regex_match(window, m, re)) {
      std::fprintf(stderr, "--window: expected WxH, got %s\n", window.c_str());
      return 2;
    }
    opts.window_w = std::stoi(m[1]);
    opts.window_h = std::stoi(m[2]);
  }
  opts.conf_set = std::move(sets);
  // Added after the --set pairs, so that when the list is applied in order --window replaces a
  // window= given there.
  if (!window.empty()) opts.conf_set.push_back("window=" + window);
  // The count, not the bool, tells whether the flag was given: --fullscreen=false adds
  // fullscreen=false, and no flag adds nothing.
  if (fullscreen_opt->count() > 0) {
    opts.conf_set.push_back(std::string("fullscreen=") + (opts.fullscreen ? "true" : "false"));
  }
  // Copied only when given, so --seed 0 is a real seed and no --seed leaves the optional empty.
  if (seed_opt->count() > 0) opts.seed = seed;
  return -1;
}

}  // namespace px
