#pragma once
// A headless game for a benchmark, in a save area of its own that goes with it.
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/app/game.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace px::bench {

// CPU time of every thread of the process (llvmpipe's rasteriser workers included).
inline double process_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// CPU time of the calling thread alone.
inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A line of /proc/PID/status ("VmRSS", "VmHWM") in KiB, 0 when it is missing; pid 0 is this
// process.
inline double status_kib(pid_t pid, const char* key) {
  std::ifstream in(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
  return 0;
}

// A window instead of headless when PIXTERS_BENCH_WINDOW=WxH is set.
struct window_request {
  bool on = false;
  int w = 1280, h = 800;
};

inline window_request requested_window() {
  window_request r;
  const char* v = std::getenv("PIXTERS_BENCH_WINDOW");
  if (v && *v && std::sscanf(v, "%dx%d", &r.w, &r.h) == 2 && r.w > 0 && r.h > 0) r.on = true;
  return r;
}

#ifdef PIXTERS_EXE
// The game built with the benchmark, or another build to compare (PIXTERS_BENCH_EXE).
inline const char* game_exe() {
  const char* other = std::getenv("PIXTERS_BENCH_EXE");
  return other && *other ? other : PIXTERS_EXE;
}
#endif

// The ad SDK's consent manager of this save area has been given an age: no age gate stands in
// a benchmark's way back to the menu.
inline void age_gate_answered(const std::filesystem::path& data) {
  std::filesystem::create_directories(data);
  std::ofstream(data / "cmp_state.json") << R"({"age_given":true,"asked":true})" << '\n';
}

struct bench_game {
  explicit bench_game(const std::string& name,
                      const std::function<void(options&)>& tweak = {}) {
    set_log_quiet(true);
    data = std::filesystem::temp_directory_path() / ("pixters_bench_" + name);
    std::filesystem::remove_all(data);
    age_gate_answered(data);
    options o;
    o.headless = true;
    o.data_dir = data.string();
    o.asset_report_frames = -1;
    if (tweak) tweak(o);
    g = std::make_unique<game>(std::move(o));
    ok = g->init(error);
  }
  ~bench_game() {
    g.reset();
    std::filesystem::remove_all(data);
  }
  bench_game(const bench_game&) = delete;
  bench_game& operator=(const bench_game&) = delete;

  void frames(int n) {
    for (int i = 0; i < n && ok; ++i) g->step();
  }
  // A fresh visit to the menu: the last visit's pictures released (as every screen change
  // does), the menu made again and its first frame drawn. CPU of this thread and of the
  // whole process.
  struct cost {
    double thread_s, process_s;
  };
  cost rebuild_menu() {
    g->w().goto_screen(rm_parental);
    g->step();
    FreeRes(g->context());
    const double t0 = thread_cpu_seconds(), p0 = process_cpu_seconds();
    g->w().goto_screen(rm_menu);
    g->step();
    glFinish();
    return {thread_cpu_seconds() - t0, process_cpu_seconds() - p0};
  }

  // Opens "fox" on the colouring screen and lets it settle; its scene, or null.
  paint_scene* open_fox(int settle) {
    frames(5);
    ok = ok && g->context().open_scene("fox", error);
    frames(settle);
    scene = ok ? g->w().first<paint_scene>() : nullptr;
    ok = ok && scene != nullptr;
    return scene;
  }

  // Goes to the menu and lets it settle; its strip, or null.
  menu_mini_mask* open_menu(int settle) {
    frames(5);
    if (ok) g->w().goto_screen(rm_menu);
    frames(settle);
    strip = ok ? g->w().first<menu_mini_mask>() : nullptr;
    ok = ok && g->w().current_screen() == rm_menu && strip != nullptr;
    if (!ok && error.empty()) error = "the menu did not open";
    return strip;
  }

  std::filesystem::path data;
  std::unique_ptr<game> g;
  paint_scene* scene = nullptr;
  menu_mini_mask* strip = nullptr;
  bool ok = false;
  std::string error;
};

}  // namespace px::bench
