// One headless game frame as the game runs it (clear the game image, draw, GUI, compose into
// the window, show), on Mesa's software rasteriser. Measured as CPU time of the whole process,
// so the rasteriser's worker threads count too; each frame ends with glFinish so no work is
// left over for the next one. Goal: an almost empty screen costs well under a millisecond or
// two, and a full-screen background costs about one textured full-screen pass.
// LP_NUM_THREADS in the environment picks llvmpipe's thread count (a two-core machine has 2).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"

namespace {

constexpr int window_w = 1024, window_h = 575;

struct context {
  std::unique_ptr<px::platform> plat;
  std::unique_ptr<px::gfx::renderer> gfx;
  int background = px::gfx::no_sprite;
  int small = px::gfx::no_sprite;
};

context& shared() {
  static context c = [] {
    context x;
    x.plat = px::make_headless_platform(window_w, window_h);
    std::string error;
    if (!x.plat->create_gl_context(error)) return x;
    x.gfx = px::gfx::renderer::create(*x.plat, error);
    if (!x.gfx) return x;
    // Every iteration draws the same frame: measure drawing it, not keeping it.
    x.gfx->set_redraw_always(true);
    // An opaque picture with detail, as a screen's background would be.
    px::gfx::rgba_image bg = px::gfx::make_image(window_w, window_h);
    for (int y = 0; y < window_h; ++y) {
      for (int xx = 0; xx < window_w; ++xx) {
        std::uint8_t* p = bg.at(xx, y);
        p[0] = static_cast<std::uint8_t>(xx & 255);
        p[1] = static_cast<std::uint8_t>(y & 255);
        p[2] = static_cast<std::uint8_t>((xx ^ y) & 255);
        p[3] = 255;
      }
    }
    x.background = x.gfx->sprite_from_image(bg, 1, 0, 0);
    x.small = x.gfx->sprite_from_image(
        px::gfx::make_image(48, 48, px::gfx::make_colour(250, 120, 40), 255), 1, 24, 24);
    return x;
  }();
  return c;
}

// range(0): 0 an almost empty screen (a clear colour and a few small sprites),
// 1 the same over a full-screen background sprite.
void bm_headless_frame(benchmark::State& state) {
  context& c = shared();
  if (!c.gfx) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const bool background = state.range(0) == 1;
  c.gfx->set_clear_colour(px::gfx::make_colour(40, 60, 90), 1);
  double calls = 0;
  for (auto _ : state) {
    c.gfx->begin_draw();
    if (background) c.gfx->draw_sprite(c.background, 0, 0, 0);
    for (int i = 0; i < 4; ++i) c.gfx->draw_sprite(c.small, 0, 100 + 200 * i, 300);
    c.gfx->flush();
    c.gfx->begin_gui();
    c.gfx->draw_sprite(c.small, 0, 40, 40);
    c.gfx->compose();
    c.gfx->present();
    glFinish();
    calls += c.gfx->last_frame_stats().draw_calls;
  }
  state.counters["draw_calls_per_frame"] =
      benchmark::Counter(calls / static_cast<double>(state.iterations()));
  state.SetLabel(background ? "full-screen background" : "almost empty");
}
BENCHMARK(bm_headless_frame)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
