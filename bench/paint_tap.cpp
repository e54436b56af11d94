// One tap on the generated "fox" from the press to the coloured region: the identification
// image drawn in the current pose, the 70 x 70 read-back, the scoring and the colouring.
// Goal on the development machine: under 4 ms a tap.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"

#include <filesystem>
#include <memory>

#include "game/coloring/paint_scene.hpp"
#include "game/app/game.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace {
namespace fs = std::filesystem;

void tap_to_coloured_region(benchmark::State& state) {
  px::bench::bench_game bg("tap");
  auto* s = bg.open_fox(40);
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
    bg.g->context().gs.draw_col = colours[k ^= 1];
    s->tap(380, 360);
    benchmark::DoNotOptimize(s->regions().colors[static_cast<std::size_t>(n)]);
  }
}
BENCHMARK(tap_to_coloured_region)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
