// Opening "fox" as the player does: from the menu, through the cross-fade, until the colouring
// screen stands alone (the transition gone and its last frame rendered). Headless, on Mesa's
// software rasteriser; CPU is the whole process's. Between repetitions the game goes back to
// the menu untimed. Goal: under 150 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace {
namespace fs = std::filesystem;

// Runs frames until the screen is `target` and no transition is left; the frames run.
int settle(px::game& g, int target) {
  for (int i = 1; i <= 600; ++i) {
    g.step();
    if (g.w().current_screen() == target && !g.w().first<px::swap_room>()) return i;
  }
  return -1;
}

void player_open_fox(benchmark::State& state) {
  px::set_log_quiet(true);
  const fs::path data =
      fs::temp_directory_path() / ("pixters-bench-open-" + std::to_string(getpid()));
  fs::remove_all(data);
  px::options o;
  o.headless = true;
  px::bench::age_gate_answered(data);
  o.data_dir = data.string();
  o.asset_report_frames = -1;
  auto g = std::make_unique<px::game>(std::move(o));
  std::string error;
  if (!g->init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto& c = g->context();
  c.gs.setting["lang"] = "en";
  c.gs.setting["pixt_intro"] = 0;
  c.gs.current_mod = "en";
  c.settings().save();
  if (settle(*g, px::rm_menu) < 0) {
    state.SkipWithError("the game never reached the menu");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (!c.open_scene("fox", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frames = settle(*g, px::rm_coloring);
    glFinish();
    state.PauseTiming();
    if (frames < 0) {
      state.SkipWithError("the colouring screen never settled");
      break;
    }
    px::room_goto_ext(c, px::rm_menu, 0, 1);
    settle(*g, px::rm_menu);
    glFinish();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  g.reset();
  fs::remove_all(data);
}
BENCHMARK(player_open_fox)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
