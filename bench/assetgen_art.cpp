// The art stage of the asset tool on two jobs: a build from nothing (target: well under two
// minutes with the sound stage) and a build with nothing to do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int run_art(const fs::path& out) {
  std::string cmd = std::string(PIXTERS_BUILD_DIR) + "/tools/assetgen/assetgen --src " + PIXTERS_SOURCE_DIR +
                    " --out " + out.string() + " --only art -j 2 2>/dev/null";
  return std::system(cmd.c_str());
}

void BM_art_from_nothing(benchmark::State& state) {
  fs::path out = fs::temp_directory_path() / "pixters-bench-art";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    if (run_art(out) != 0) state.SkipWithError("assetgen failed");
  }
  fs::remove_all(out);
}
BENCHMARK(BM_art_from_nothing)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_art_up_to_date(benchmark::State& state) {
  fs::path out = fs::temp_directory_path() / "pixters-bench-art-warm";
  run_art(out);
  for (auto _ : state)
    if (run_art(out) != 0) state.SkipWithError("assetgen failed");
  fs::remove_all(out);
}
BENCHMARK(BM_art_up_to_date)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
