// One hint blink on "fox" opened the way a child opens it: a returning player's menu, a tap on
// the preview through the input path (the automation's tap), the colouring screen left alone
// until its hint blinks, twice. Sound plays on the loopback device. Counted: the whole
// process's CPU (every thread, llvmpipe's rasteriser workers too) over each blink's frames,
// the resting frames around them for comparison, the resident size just before and after the
// first blink, and the peak (VmHWM) after the second.
//
// Headless by default; PIXTERS_BENCH_WINDOW=WxH (with a DISPLAY) opens a real window and paces
// the frames at 60 per second as the game does, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" env PIXTERS_BENCH_WINDOW=1280x800 bench_hint_blink
// Goal: a blink costs at most 0.05 core-seconds beyond the resting frames it replaces.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench_game.hpp"
#include "game/app/automation.hpp"
#include "game/core/map_storage.hpp"
#include "game/core/script.hpp"

namespace {
namespace fs = std::filesystem;
using px::bench::process_cpu_seconds;
using px::bench::requested_window;
using px::bench::window_request;

double status_mib(const char* key) { return px::bench::status_kib(0, key) / 1024.0; }

// A returning English player whose last picture is "fox" (the menu opens on it).
void returning_player(const fs::path& data) {
  std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
  const auto config = nlohmann::json::parse(in, nullptr, false);
  const auto store = px::map_storage::from_config(config.is_object() ? config : nlohmann::json{});
  std::string error;
  store.save(data / "setting.json",
             {{"lang", "en"}, {"pixt_intro", 0}, {"run", 3}, {"last_scene", 38}}, error);
}

struct blink_game : px::bench::bench_game {
  blink_game()
      : bench_game("hint_blink", [](px::options& o) {
          const window_request win = requested_window();
          o.headless = !win.on;
          o.window_w = win.w;
          o.window_h = win.h;
          o.audio = "loopback";
          o.seed = 1;
          returning_player(o.data_dir);
        }),
        windowed(requested_window().on) {}

  void frame() {
    g->step();
    glFinish();
    if (windowed) {
      next += std::chrono::microseconds(1'000'000 / 60);
      if (next > std::chrono::steady_clock::now()) std::this_thread::sleep_until(next);
    }
  }
  // Runs the script to its end through the input path, as `pixters --script` does.
  bool run_script(const std::string& text) {
    const fs::path file = data / "open.txt";
    std::ofstream(file) << text;
    px::script_error err;
    auto parsed = px::load_script(file.string(), err);
    if (!parsed) {
      error = err.message();
      return false;
    }
    px::automation a(*g, std::move(*parsed));
    next = std::chrono::steady_clock::now();
    for (;;) {
      const auto status = a.before_frame();
      if (status == px::automation::status::failed) {
        error = "the script failed on screen " + g->w().current_screen_name();
        return false;
      }
      if (status == px::automation::status::done) return true;
      frame();
      a.after_frame();
    }
  }
  const bool windowed;
  std::chrono::steady_clock::time_point next;
};

struct span {
  double cpu = 0;
  int frames = 0;
};

void hint_blink_after_a_tap(benchmark::State& state) {
  for (auto _ : state) {
    blink_game b;
    if (!b.ok || !b.run_script("until-screen menu 1200\nframes 60\ntap 512 210\n"
                               "until-screen coloring 600\n")) {
      state.SkipWithError(b.error.empty() ? "no game" : b.error.c_str());
      return;
    }
    auto* scene = b.g->w().first<px::paint_scene>();
    if (!scene || b.g->context().gs.scene != "fox") {
      state.SkipWithError("the tap did not open \"fox\"");
      return;
    }
    // Frames until the hint shows (the rest before it), then the blink's own frames.
    auto until = [&](bool shown, span& s) {
      const double cpu0 = process_cpu_seconds();
      while (scene->hint_shown() != shown && s.frames < 3000) {
        b.frame();
        ++s.frames;
      }
      s.cpu = process_cpu_seconds() - cpu0;
    };
    span rest1, blink1, rest2, blink2;
    until(true, rest1);
    const double rss_before = status_mib("VmRSS");
    until(false, blink1);
    const double rss_after = status_mib("VmRSS");
    until(true, rest2);
    until(false, blink2);
    const double rest_ms = (rest1.cpu + rest2.cpu) * 1000.0 / std::max(1, rest1.frames + rest2.frames);
    state.counters["blink1_core_s"] = blink1.cpu;
    state.counters["blink2_core_s"] = blink2.cpu;
    state.counters["blink_frames"] = blink1.frames;
    // What each blink costs beyond resting frames of the same number.
    state.counters["blink1_extra_core_s"] = blink1.cpu - rest_ms * blink1.frames / 1000.0;
    state.counters["blink2_extra_core_s"] = blink2.cpu - rest_ms * blink2.frames / 1000.0;
    state.counters["rest_ms_per_frame"] = rest_ms;
    state.counters["rss_first_blink_mib"] = rss_after - rss_before;
    state.counters["vmhwm_mib"] = status_mib("VmHWM");
    state.SetLabel(b.windowed ? "window" : "headless");
  }
}

BENCHMARK(hint_blink_after_a_tap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
