// The colouring screen's picture with the generated "fox": opening it (skeleton load, region
// discovery, saved colours, hit-test surfaces and the first frame) and drawing one frame.
// CPU is the whole process's: Mesa's software rasteriser draws on its own threads, and every
// measured frame waits for them (glFinish) so no work is left for the next one.
// Goals on the development machine: open under 100 ms, one frame under 1 ms of CPU.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "game/coloring/paint_scene.hpp"
#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {
namespace fs = std::filesystem;

// A headless game standing on the colouring screen of "fox".
struct fox_game : px::bench::bench_game {
  fox_game() : bench_game("paint") { open_fox(40); }
};

fox_game& shared() {
  static fox_game f;
  return f;
}

void open_scene(benchmark::State& state) {
  auto& f = shared();
  if (!f.ok) {
    state.SkipWithError("no generated fox scene (build the assets first)");
    return;
  }
  auto& w = f.g->w();
  for (auto _ : state) {
    if (auto* old = w.first<px::paint_scene>()) w.destroy(*old);
    w.create<px::paint_scene>(380, 354, -2, px::make_catalogue_host());
    f.g->step();
    // Until the first frame is really drawn: the software GL driver renders on its own threads.
    benchmark::DoNotOptimize(f.g->context().gfx().read_window());
  }
}
BENCHMARK(open_scene)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void draw_frame(benchmark::State& state) {
  auto& f = shared();
  if (!f.ok) {
    state.SkipWithError("no generated fox scene (build the assets first)");
    return;
  }
  for (auto _ : state) {
    f.g->step();
    glFinish();
  }
}
BENCHMARK(draw_frame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
