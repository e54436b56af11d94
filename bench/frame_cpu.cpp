// Whole-process CPU per game frame (every thread, so Mesa llvmpipe's rasteriser workers count)
// on five screens: the colouring screen of "fox" at rest, the menu at rest, "fox" playing its
// animation, "fox" with fills spreading one after the other (the sky, the largest region,
// among them) and the menu strip flinging. Each frame ends with glFinish, so no drawing is left for
// the next. Goals: under 2 ms per resting frame; in a window at 60 frames per second under 10 % of
// one core at rest and under one core while animating.
//
// The 600 resting frames of "fox" hold the first hint blink after the screen opens;
// "resting_coloring_long" rests for 2160 frames (four blinks, 36 s), as a screen left alone does.
//
// Headless by default. PIXTERS_BENCH_WINDOW=WxH (with a DISPLAY) opens a real window and paces
// the frames at 60 per second as the game does, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" env PIXTERS_BENCH_WINDOW=1280x800 bench_frame_cpu
// The "cpu_share" counter is then the process CPU per second of wall time (1.0 = one core).
// "drawn_ms" and "kept_ms" split the frames into those sent to GL (whole or a rectangle, or
// copied back from a kept picture of the same look: "remembered_share") and those kept as
// they were.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/screens.hpp"
#include "game/menu/menu_mini_mask.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {
namespace fs = std::filesystem;

using px::bench::process_cpu_seconds;
using px::bench::requested_window;
using px::bench::window_request;

enum class scene_kind {
  resting_coloring,
  resting_menu,
  animating_coloring,
  filling,
  flinging_menu
};

// The screen of one kind, headless or in the window PIXTERS_BENCH_WINDOW asks for.
struct frame_game : px::bench::bench_game {
  explicit frame_game(scene_kind kind)
      : bench_game("frame_cpu_" + std::to_string(int(kind)),
                   [](px::options& o) {
                     const window_request win = requested_window();
                     o.headless = !win.on;
                     if (win.on) {
                       o.window_w = win.w;
                       o.window_h = win.h;
                       o.audio = "none";
                     }
                     o.seed = 1;
                   }),
        windowed(requested_window().on),
        kind_(kind) {
    if (kind == scene_kind::resting_menu || kind == scene_kind::flinging_menu) {
      open_menu(240);
      return;
    }
    if (!open_fox(120)) {
      if (error.empty()) error = "no generated fox scene (build the assets first)";
      return;
    }
    if (kind == scene_kind::animating_coloring) {
      scene->image_speed = 1;  // as the play button starts it
      frames(10);
    }
  }
  // What moves the screen before a frame: a fill started every 20 frames, a fling started
  // whenever the strip has come to rest.
  void drive(std::int64_t frame) {
    if (kind_ == scene_kind::filling && frame % 20 == 0) {
      // Region and a point inside it, in layout units (the sky first, then smaller ones).
      static constexpr struct {
        int region;
        double x, y;
      } fills[] = {{1, 87, 165}, {4, 139, 373}, {13, 373, 399}, {7, 607, 243}, {5, 269, 451}};
      const auto& f = fills[(frame / 20) % std::size(fills)];
      g->context().gs.draw_col = 0x2040e0 + 0x101010 * int((frame / 20) % 7);
      scene->apply_colour(f.region, f.x, f.y);
    }
    if (kind_ == scene_kind::flinging_menu && strip->scroll_spd == 0) {
      strip->select = 0;
      strip->scroll_spd = 90;
      strip->release_at(700);
    }
  }
  const bool windowed;

 private:
  scene_kind kind_;
};

void run_frames(benchmark::State& state, scene_kind kind) {
  frame_game b(kind);
  if (!b.ok) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  using clock = std::chrono::steady_clock;
  const auto frame_time = std::chrono::microseconds(1'000'000 / 60);
  const double cpu0 = process_cpu_seconds();
  const auto wall0 = clock::now();
  auto next = wall0;
  std::int64_t frames = 0, redrawn = 0, remembered = 0;
  double pixels = 0;     // share of the game image drawn again, summed over frames
  double drawn_cpu = 0;  // of the frames that were drawn (all or a rectangle of them)
  double remembered_cpu = 0;
  for (auto _ : state) {
    b.drive(frames);
    const double before = process_cpu_seconds();
    b.g->step();
    glFinish();
    ++frames;
    if (b.g->context().gfx().last_frame_stats().redrawn) {
      ++redrawn;
      const double spent = process_cpu_seconds() - before;
      if (b.g->context().gfx().last_frame_stats().remembered) {
        ++remembered;
        remembered_cpu += spent;
      }
      drawn_cpu += spent;
      const auto& r = b.g->context().gfx();
      pixels += double(r.last_frame_stats().redrawn_pixels) /
                double(std::max(1, r.port_width() * r.port_height()));
    }
    if (b.windowed) {
      next += frame_time;
      if (next > clock::now()) std::this_thread::sleep_until(next);
    }
  }
  const double cpu = process_cpu_seconds() - cpu0;
  const double wall = std::chrono::duration<double>(clock::now() - wall0).count();
  const double n = double(std::max<std::int64_t>(frames, 1));
  state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpu * 1000.0 / n);
  state.counters["redrawn_share"] = benchmark::Counter(double(redrawn) / n);
  state.counters["pixel_share"] = benchmark::Counter(pixels / n);
  state.counters["remembered_share"] = benchmark::Counter(double(remembered) / n);
  if (remembered > 0)
    state.counters["remembered_ms"] =
        benchmark::Counter(remembered_cpu * 1000.0 / double(remembered));
  if (redrawn > 0)
    state.counters["drawn_ms"] = benchmark::Counter(drawn_cpu * 1000.0 / double(redrawn));
  if (redrawn < frames) {
    state.counters["kept_ms"] =
        benchmark::Counter((cpu - drawn_cpu) * 1000.0 / double(frames - redrawn));
  }
  if (b.windowed) {
    state.counters["cpu_share"] = benchmark::Counter(cpu / std::max(wall, 1e-9));
    state.counters["fps"] = benchmark::Counter(n / std::max(wall, 1e-9));
  }
  state.SetLabel(b.windowed ? "window" : "headless");
}

void resting_coloring(benchmark::State& s) {
  run_frames(s, scene_kind::resting_coloring);
}
void resting_menu(benchmark::State& s) {
  run_frames(s, scene_kind::resting_menu);
}
void animating_coloring(benchmark::State& s) {
  run_frames(s, scene_kind::animating_coloring);
}
void filling_coloring(benchmark::State& s) {
  run_frames(s, scene_kind::filling);
}
void flinging_menu(benchmark::State& s) {
  run_frames(s, scene_kind::flinging_menu);
}

BENCHMARK(resting_coloring)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(resting_coloring)
    ->Name("resting_coloring_long")
    ->Iterations(2160)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(resting_menu)->Iterations(600)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(animating_coloring)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(filling_coloring)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(flinging_menu)->Iterations(600)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
