// The sound system's share of a frame. Goals: frame() with every source busy stays well under
// 1 ms, and the first play of an effect (decoded whole) under one frame (16 ms); music is
// decoded as it plays, so its first play costs no more than a short effect's.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/support/ogg_fixture.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/sound/sound_system.hpp"

namespace {
namespace fs = std::filesystem;

const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "pixters_bench_sound";
    for (int s : {1, 2, 5, 10}) {
      px::test::write_tone_ogg(d / "sounds" / ("tone_" + std::to_string(s) + ".ogg"), s);
    }
    px::test::write_tone_ogg(d / "sounds" / "msc_long.ogg", 30, 2);
    return d;
  }();
  return dir;
}

std::unique_ptr<px::sound::sound_system> open_loopback() {
  px::set_log_quiet(true);
  px::sound::sound_options o;
  o.kind = px::sound::backend::loopback;
  o.assets_dir = assets().string();
  std::string error;
  return px::sound::make_openal_sound_system(o, error);
}

// N looping effects and one music track playing; one game frame of mixing and upkeep.
void bm_loopback_frame(benchmark::State& state) {
  auto s = open_loopback();
  if (!s) {
    state.SkipWithError("no loopback device");
    return;
  }
  s->play("msc_long", true, 1);
  for (int i = 1; i < state.range(0); ++i) s->play("tone_1", true);
  for (auto _ : state) s->frame();
}
BENCHMARK(bm_loopback_frame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// A sound's first play: read, decode and hand to OpenAL (or open its stream).
void bm_first_play(benchmark::State& state) {
  const std::string name =
      state.range(0) < 0 ? "msc_long" : "tone_" + std::to_string(state.range(0));
  state.SetLabel(name);
  for (auto _ : state) {
    state.PauseTiming();
    auto s = open_loopback();
    state.ResumeTiming();
    benchmark::DoNotOptimize(s->play(name));
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(bm_first_play)->Arg(1)->Arg(5)->Arg(10)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
