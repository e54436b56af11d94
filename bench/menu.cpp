// The menu: building it with its 41 thumbnails (none saved, and every scene with a saved
// picture), goal under 200 ms; and one frame while the strip flings, goal under 1 ms of
// main-thread CPU. Whole-process CPU (llvmpipe's workers included) is reported beside it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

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

using px::bench::process_cpu_seconds;
using px::bench::thread_cpu_seconds;

// The menu of a save area of its own, with every picture saved when asked.
struct menu_game : px::bench::bench_game {
  explicit menu_game(bool all_saved)
      : bench_game("menu_" + std::to_string(::getpid()), [](px::options& o) { o.seed = 1; }) {
    if (ok && all_saved) {
      auto& c = g->context();
      for (const auto& name : px::alive_col_list()) {
        if (px::is_story(name)) continue;
        const fs::path from =
            fs::path(c.assets_dir) / "previews" / ("spr_preview_" + name + ".png");
        std::error_code ec;
        fs::copy_file(from, c.saves().picture(name), fs::copy_options::overwrite_existing, ec);
      }
    }
    open_menu(240);
  }
};

// A fresh visit: the pictures of the last one released (as every screen change does), the
// screen made again and its first frame drawn.
void BM_menu_build(benchmark::State& state) {
  menu_game m(state.range(0) == 1);
  if (!m.ok) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  double all_cpu = 0;
  std::int64_t builds = 0;
  for (auto _ : state) {
    const auto cost = m.rebuild_menu();
    state.SetIterationTime(cost.thread_s);
    all_cpu += cost.process_s;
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
    state.SkipWithError(m.error.c_str());
    return;
  }
  auto* strip = m.strip;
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
