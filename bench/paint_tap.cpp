// One tap on the generated "fox" from the press to the coloured region: the identification
// image drawn in the current pose, the 70 x 70 read-back, the scoring and the colouring.
// Goal on the development machine: under 4 ms a tap.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/coloring/paint_scene.hpp"
#include "game/app/game.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace {
namespace fs = std::filesystem;

void tap_to_coloured_region(benchmark::State& state) {
  px::set_log_quiet(true);
  const fs::path data = fs::temp_directory_path() / "pixters_bench_tap";
  fs::remove_all(data);
  px::options o;
  o.headless = true;
  o.data_dir = data.string();
  o.asset_report_frames = -1;
  auto g = std::make_unique<px::game>(std::move(o));
  std::string error;
  bool ok = g->init(error);
  for (int i = 0; i < 5 && ok; ++i) g->step();
  ok = ok && g->context().open_scene("fox", error);
  for (int i = 0; i < 40 && ok; ++i) g->step();
  auto* s = ok ? g->w().first<px::paint_scene>() : nullptr;
  if (!s) {
    state.SkipWithError("no generated fox scene (build the assets first)");
    return;
  }
  // The fox's middle; alternating colours so every tap colours again.
  const int n = s->hit_test(380, 360);
  if (n < 0) {
    state.SkipWithError("no region at the fox's middle");
    return;
  }
  const std::uint32_t colours[2] = {3490034, 2995737};
  int k = 0;
  for (auto _ : state) {
    g->context().gs.draw_col = colours[k ^= 1];
    s->tap(380, 360);
    benchmark::DoNotOptimize(s->t.colors[static_cast<std::size_t>(n)]);
  }
  g.reset();
  fs::remove_all(data);
}
BENCHMARK(tap_to_coloured_region)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
