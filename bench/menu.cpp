// The menu: building it with its 41 thumbnails (none saved, and every scene with a saved
// picture), goal under 200 ms; and one frame while the strip flings, goal under 1 ms of
// main-thread CPU. Whole-process CPU (llvmpipe's workers included) is reported beside it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {
namespace fs = std::filesystem;

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double process_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

struct menu_game {
  explicit menu_game(bool all_saved) {
    px::set_log_quiet(true);
    data = fs::temp_directory_path() / ("pixters_bench_menu_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    px::options o;
    o.headless = true;
    px::bench::age_gate_answered(data);
    o.data_dir = data.string();
    o.asset_report_frames = -1;
    o.seed = 1;
    g = std::make_unique<px::game>(std::move(o));
    std::string error;
    ok = g->init(error);
    if (!ok) {
      reason = error;
      return;
    }
    auto& c = g->context();
    if (all_saved) {
      for (const auto& name : px::alive_col_list()) {
        if (px::is_story(name)) continue;
        const fs::path from =
            fs::path(c.assets_dir) / "previews" / ("spr_preview_" + name + ".png");
        std::error_code ec;
        fs::copy_file(from, c.paths.save_picture(name), fs::copy_options::overwrite_existing, ec);
      }
    }
    for (int i = 0; i < 5; ++i) g->step();
    g->w().goto_screen(px::rm_menu);
    for (int i = 0; i < 240; ++i) g->step();
    ok = g->w().current_screen() == px::rm_menu && g->w().first<px::menu_mini_mask>();
    if (!ok) reason = "the menu did not open";
  }
  ~menu_game() {
    g.reset();
    fs::remove_all(data);
  }
  fs::path data;
  std::unique_ptr<px::game> g;
  bool ok = false;
  std::string reason;
};

// A fresh visit: the pictures of the last one released (as every screen change does), the
// screen made again and its first frame drawn.
void BM_menu_build(benchmark::State& state) {
  menu_game m(state.range(0) == 1);
  if (!m.ok) {
    state.SkipWithError(m.reason.c_str());
    return;
  }
  auto& c = m.g->context();
  double all_cpu = 0;
  std::int64_t builds = 0;
  for (auto _ : state) {
    m.g->w().goto_screen(px::rm_parental);
    m.g->step();
    px::FreeRes(c);
    const double t0 = thread_cpu_seconds(), p0 = process_cpu_seconds();
    m.g->w().goto_screen(px::rm_menu);
    m.g->step();
    glFinish();
    state.SetIterationTime(thread_cpu_seconds() - t0);
    all_cpu += process_cpu_seconds() - p0;
    ++builds;
  }
  state.counters["process_ms"] = 1000 * all_cpu / double(builds);
  state.SetLabel(state.range(0) == 1 ? "all saved" : "none saved");
}
BENCHMARK(BM_menu_build)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_menu_fling_frame(benchmark::State& state) {
  menu_game m(false);
  if (!m.ok) {
    state.SkipWithError(m.reason.c_str());
    return;
  }
  auto* strip = m.g->w().first<px::menu_mini_mask>();
  double main_cpu = 0, all_cpu = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (strip->scroll_spd == 0) {
      strip->select = 0;
      strip->scroll_spd = 90;
      strip->release_at(700);
    }
    const double t0 = thread_cpu_seconds(), p0 = process_cpu_seconds();
    m.g->step();
    glFinish();
    main_cpu += thread_cpu_seconds() - t0;
    all_cpu += process_cpu_seconds() - p0;
    ++frames;
  }
  state.counters["main_thread_ms"] = 1000 * main_cpu / double(frames);
  state.counters["process_ms"] = 1000 * all_cpu / double(frames);
}
BENCHMARK(BM_menu_fling_frame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
