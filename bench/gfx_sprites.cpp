// 2,000 sprite draws per frame on the headless context: CPU time per frame and GL draw
// calls per frame. Goal: the batch keeps draw calls to one per texture run and the CPU side
// well under a frame (16 ms) even with scale, rotation and tint on every sprite.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"

namespace {

struct context {
  std::unique_ptr<px::platform> plat;
  std::unique_ptr<px::gfx::renderer> gfx;
  std::vector<int> sprites;
};

context& shared() {
  static context c = [] {
    context x;
    x.plat = px::make_headless_platform(1024, 575);
    std::string error;
    if (!x.plat->create_gl_context(error)) return x;
    x.gfx = px::gfx::renderer::create(*x.plat, error);
    if (!x.gfx) return x;
    // Every iteration draws the same frame: measure drawing it, not keeping it.
    x.gfx->set_redraw_always(true);
    for (int i = 0; i < 8; ++i) {
      auto img = px::gfx::make_image(64, 64, px::gfx::make_colour(30 * i, 200, 255 - 30 * i),
                                     255);
      x.sprites.push_back(x.gfx->sprite_from_image(img, 1, 32, 32));
    }
    return x;
  }();
  return c;
}

// range(0): how many texture runs the 2,000 draws make (1 = one batch, 2000 = a texture
// change at every draw); range(1): 0 the frame as the game runs it, 1 also waiting for the
// rasteriser, 2 only the renderer's own work of recording the draws (GL excluded).
void bm_sprite_frame(benchmark::State& state) {
  context& c = shared();
  if (!c.gfx) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int textures = static_cast<int>(state.range(0));
  const bool finish = state.range(1) == 1;
  const bool batch_only = state.range(1) == 2;
  constexpr int draws = 2000;
  double calls = 0;
  for (auto _ : state) {
    if (batch_only) state.PauseTiming();
    c.gfx->begin_draw();
    if (batch_only) state.ResumeTiming();
    for (int i = 0; i < draws; ++i) {
      // Runs of equal textures as a screen's entities would give (sorted by depth).
      const int spr = c.sprites[static_cast<std::size_t>((i * textures / draws) % 8)];
      c.gfx->draw_sprite_ext(spr, 0, (i * 37) % 1024, (i * 53) % 575, 0.5 + (i % 4) * 0.25,
                             0.75, (i % 360), px::gfx::make_colour(255, i % 256, 128), 0.9);
    }
    if (batch_only) state.PauseTiming();
    c.gfx->compose();
    c.gfx->present();
    if (finish || batch_only) glFinish();
    if (batch_only) state.ResumeTiming();
    calls += c.gfx->last_frame_stats().draw_calls;
  }
  state.counters["draw_calls_per_frame"] =
      benchmark::Counter(calls / static_cast<double>(state.iterations()));
  state.SetLabel(finish ? "with rasteriser wait" : batch_only ? "renderer only" : "CPU side");
}
BENCHMARK(bm_sprite_frame)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({2000, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
// Paused timing makes the measured part small, so the iteration count is fixed.
BENCHMARK(bm_sprite_frame)
    ->Args({1, 2})
    ->Args({2000, 2})
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
