// Whole-process CPU (every thread, so llvmpipe's workers count) of the first-run
// introduction's zoom-out on the pixters screen: the frame that takes the snapshot of the
// layout, the 26 frames in which it shrinks in with the picture, and as a yardstick the 26
// frames after it. One run of the introduction per size: 1024 x 575 and 2400 x 1080.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <string>

#include "bench_game.hpp"
#include "game/pixters/pixters_control.hpp"

namespace {

using px::bench::process_cpu_seconds;

void zoom_out(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  px::bench::bench_game b("pixters_zoom", [&](px::options& o) {
    o.device_lang = "en";
    o.audio = "none";
    o.window_w = w;
    o.window_h = h;
    o.seed = 3;
  });
  if (!b.ok) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  auto control = [&] { return b.g->w().first<px::pixters_control>(); };
  // One timed frame, finished on the GPU side too.
  auto frame = [&] {
    const double before = process_cpu_seconds();
    b.g->step();
    glFinish();
    return process_cpu_seconds() - before;
  };
  double snapshot = 0, zoom = 0, after = 0;
  int zoom_frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3000 && !control(); ++i) b.frames(1);
    if (!control()) {
      state.SkipWithError("the introduction did not open");
      return;
    }
    while (control()->snapshot < 0) snapshot = frame();
    for (int i = 0; i < 60 * 20 && control()->fit_counter == 0; ++i) b.frames(1);
    while (control()->fit_counter > 0) {
      zoom += frame();
      ++zoom_frames;
    }
    for (int i = 0; i < 26; ++i) after += frame();
  }
  state.counters["snapshot_frame_ms"] = benchmark::Counter(snapshot * 1000);
  state.counters["zoom_ms_per_frame"] = benchmark::Counter(zoom * 1000 / std::max(1, zoom_frames));
  state.counters["zoom_frames"] = benchmark::Counter(zoom_frames);
  state.counters["after_ms_per_frame"] = benchmark::Counter(after * 1000 / 26);
}

BENCHMARK(zoom_out)
    ->Args({1024, 575})
    ->Args({2400, 1080})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
