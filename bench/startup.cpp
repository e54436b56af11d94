// Start-up of the real game in a real window, one fresh process per repetition, watched from
// outside over X: when the window is mapped, when it shows its first pixel (anything but the
// black of a new window: on X11 the white the server paints at once, which is the start
// screen's, before OpenGL is loaded), when the first screen's picture appears (many colours,
// not just the start screen's white), and the peak resident size (VmHWM) once the menu, or
// "fox" opened from the menu, has settled. The save area says English and no introduction, so
// start-up routes straight to the menu, as it does for a returning player.
//
// Needs an X server: DISPLAY=:99 after `Xvfb :99 -screen 0 1280x800x24`. The window is
// 1280 x 800. Goals: the window mapped and its first pixel no later than those of the
// painting program it is compared with, started beside it the same way (same server size,
// same cores); peak resident size on the menu and on "fox" below 148 MiB. Medians of five runs
// are the figures to quote. PIXTERS_BENCH_EXE=FILE launches another build of the game instead
// of this one's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench_game.hpp"
#include "game/core/map_storage.hpp"

namespace {
namespace fs = std::filesystem;
using px::bench::game_exe;
using px::bench::status_kib;

using clock_type = std::chrono::steady_clock;

constexpr int window_w = 1280, window_h = 800;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// The window may go while it is being read; X errors are expected and ignored.
int ignore_x_error(Display*, XErrorEvent*) {
  return 0;
}

struct launch_result {
  bool ok = false;
  std::string error;
  double map_ms = 0, first_pixel_ms = 0, first_content_ms = 0, hwm_kib = 0, rss_kib = 0;
};

// A save area that routes to the menu; its file carries the built assets' MAC.
void write_settings(const fs::path& data) {
  fs::create_directories(data);
  std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
  const auto config = nlohmann::json::parse(in, nullptr, false);
  const auto store = px::map_storage::from_config(config.is_object() ? config : nlohmann::json{});
  std::string error;
  store.save(data / "setting.json", {{"lang", "en"}, {"pixt_intro", 0}, {"run", 3}}, error);
}

// The picture has appeared once a sample of the window holds more than a few colours.
bool shows_content(XImage* img) {
  std::vector<unsigned long> seen;
  for (int y = 0; y < img->height; y += 16) {
    for (int x = 0; x < img->width; x += 16) {
      const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
      if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
      if (seen.size() > 8) return true;
    }
  }
  return false;
}

bool any_lit(XImage* img) {
  for (int y = 0; y < img->height; ++y) {
    for (int x = 0; x < img->width; ++x) {
      if ((XGetPixel(img, x, y) & 0xFFFFFF) != 0) return true;
    }
  }
  return false;
}

// One launch: starts the game, watches its window, and stops it once the script has run.
launch_result launch(Display* dpy, const fs::path& dir, const std::string& script_text) {
  launch_result r;
  fs::remove_all(dir);
  write_settings(dir / "data");
  const fs::path script = dir / "run.txt", done = dir / "done.json";
  std::ofstream(script) << script_text << "dump " << done.string() << "\nframes 100000\n";

  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, True);

  const std::string window = std::to_string(window_w) + "x" + std::to_string(window_h);
  const std::string data = (dir / "data").string(), script_path = script.string();
  const auto t0 = clock_type::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const char* argv[] = {game_exe(), "--window", window.c_str(),      "--data-dir",
                          data.c_str(), "--script", script_path.c_str(), "--audio",
                          "none",       nullptr};
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    execv(game_exe(), const_cast<char* const*>(argv));
    _exit(127);
  }

  Window win = 0;
  const auto deadline = t0 + std::chrono::seconds(20);
  while (!win && clock_type::now() < deadline) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify && ev.xmap.event == root) {
        r.map_ms = ms_since(t0);
        win = ev.xmap.window;
      }
    }
    if (!win) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  XSelectInput(dpy, root, NoEventMask);
  if (!win) {
    r.error = "the game mapped no window";
  } else {
    // A small square in the middle tells the first pixel; the whole window, the first picture.
    const int cx = window_w / 2 - 16, cy = window_h / 2 - 16;
    while (r.first_content_ms == 0 && clock_type::now() < deadline) {
      if (r.first_pixel_ms == 0) {
        if (XImage* img = XGetImage(dpy, win, cx, cy, 32, 32, AllPlanes, ZPixmap)) {
          if (any_lit(img)) r.first_pixel_ms = ms_since(t0);
          XDestroyImage(img);
        }
      } else if (XImage* img = XGetImage(dpy, win, 0, 0, window_w, window_h, AllPlanes, ZPixmap)) {
        if (shows_content(img)) r.first_content_ms = ms_since(t0);
        XDestroyImage(img);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    while (clock_type::now() < deadline) {
      std::ifstream in(done);
      if (in && !nlohmann::json::parse(in, nullptr, false).is_discarded()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.hwm_kib = status_kib(pid, "VmHWM");
    r.rss_kib = status_kib(pid, "VmRSS");
    if (r.first_content_ms == 0) r.error = "the window showed no picture";
    if (r.hwm_kib == 0) r.error = "the script did not finish";
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  fs::remove_all(dir);
  r.ok = r.error.empty();
  return r;
}

void run_launches(benchmark::State& state, const std::string& script_text) {
  XSetErrorHandler(ignore_x_error);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    state.SkipWithError("no X display (start Xvfb :99 -screen 0 1280x800x24, set DISPLAY)");
    return;
  }
  const fs::path dir =
      fs::temp_directory_path() / ("pixters-bench-start-" + std::to_string(getpid()));
  launch_result r;
  for (auto _ : state) {
    r = launch(dpy, dir, script_text);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    state.SetIterationTime(r.first_pixel_ms / 1000.0);
  }
  XCloseDisplay(dpy);
  state.counters["map_ms"] = r.map_ms;
  state.counters["first_pixel_ms"] = r.first_pixel_ms;
  state.counters["first_content_ms"] = r.first_content_ms;
  state.counters["hwm_mib"] = r.hwm_kib / 1024.0;
  state.counters["rss_mib"] = r.rss_kib / 1024.0;
}

// Start-up to the menu; peak memory once the menu has shown for a second.
void startup_menu(benchmark::State& state) {
  run_launches(state, "until-screen menu 600\nframes 60\n");
}
BENCHMARK(startup_menu)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The player's way to "fox": the menu, then the picture opened with its transition.
void startup_fox(benchmark::State& state) {
  run_launches(state,
               "until-screen menu 600\nframes 30\nopen-scene fox\nuntil-screen coloring 600\n"
               "frames 90\n");
}
BENCHMARK(startup_fox)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
