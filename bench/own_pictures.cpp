// A family's own pictures. The import of a 2000 x 2000 scanned colouring page, from the file to
// a picture the colouring screen opens (goal under 1 s on one core), and again for the same
// file (the content hash finds it); the start-up scan of a folder of 100 unchanged pictures;
// and the menu's build with 100 own pictures beside the catalogue, next to the menu without
// them (goal: as fast; their thumbnails are files made at import, never drawn at start-up).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/own/own_pictures.hpp"
#include "line_art_samples.hpp"
#include "runtime/entity/world.hpp"

namespace {
namespace fs = std::filesystem;
using px::bench::process_cpu_seconds;
using px::bench::thread_cpu_seconds;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path bench_dir(const std::string& what) {
  const fs::path d = fs::temp_directory_path() / ("pixters_bench_own_" + what + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void BM_import_scanned_page(benchmark::State& state) {
  const fs::path dir = bench_dir("import");
  const fs::path page = dir / "scan.png";
  px::test::write_scanned_page(page);
  const px::save_area area(px::save_paths(dir), px::map_storage({}));  // "own/" in dir
  double again = 0;
  int n = 0;
  for (auto _ : state) {
    fs::remove_all(dir / "own");
    const double t0 = thread_cpu_seconds();
    const std::string bytes = read_all(page);
    std::string hash;
    px::own_problem why;
    const bool ok = px::import_line_art(bytes, "scan.png", area, hash, why);
    state.SetIterationTime(thread_cpu_seconds() - t0);
    if (!ok) {
      state.SkipWithError(why.reason.c_str());
      break;
    }
    const double t1 = thread_cpu_seconds();
    px::import_line_art(read_all(page), "scan.png", area, hash, why);
    again += thread_cpu_seconds() - t1;
    ++n;
  }
  state.counters["reimport_ms"] = n ? 1000 * again / n : 0;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(page)) / 1e6;
  fs::remove_all(dir);
}
BENCHMARK(BM_import_scanned_page)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// 100 different files of the same drawing (a comment tells them apart), imported once.
void fill_folder(const fs::path& data, int count) {
  fs::create_directories(data / "pictures");
  const std::string svg = px::test::house_svg();
  for (int i = 0; i < count; ++i) {
    const fs::path f = data / "pictures" / ("drawing_" + std::to_string(1000 + i) + ".svg");
    std::ofstream(f) << svg << "<!-- " << i << " -->\n";
    fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  px::own_pictures own(px::save_area(px::save_paths(data), px::map_storage({})));
  own.scan();
}

void BM_scan_100_unchanged(benchmark::State& state) {
  const fs::path data = bench_dir("scan");
  fill_folder(data, 100);
  for (auto _ : state) {
    px::own_pictures own(px::save_area(px::save_paths(data), px::map_storage({})));
    const double t0 = thread_cpu_seconds();
    own.scan();
    state.SetIterationTime(thread_cpu_seconds() - t0);
    if (own.list().size() != 100) state.SkipWithError("not 100 pictures");
  }
  fs::remove_all(data);
}
BENCHMARK(BM_scan_100_unchanged)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_menu_build_with_own(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string name = "own_menu_" + std::to_string(count) + "_" + std::to_string(::getpid());
  const fs::path data = fs::temp_directory_path() / ("pixters_bench_" + name);
  fs::remove_all(data);
  fill_folder(data, count);
  // bench_game starts from an empty save area; the folder goes back in before the game starts.
  const fs::path keep = bench_dir("keep_" + std::to_string(count));
  fs::rename(data, keep / "d");
  px::bench::bench_game m(name, [&](px::options&) {
    fs::create_directories(data);
    std::error_code ec;
    fs::rename(keep / "d" / "pictures", data / "pictures", ec);
    fs::rename(keep / "d" / "own", data / "own", ec);
  });
  fs::remove_all(keep);
  m.open_menu(240);
  if (!m.ok) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  auto& c = m.g->context();
  double all_cpu = 0, after_cpu = 0;
  std::int64_t builds = 0;
  for (auto _ : state) {
    const auto cost = m.rebuild_menu();
    state.SetIterationTime(cost.thread_s);
    all_cpu += cost.process_s;
    // What the build leaves to the next half second (thumbnails read as they near the view,
    // the folder's scan): counted too, so that no work is only moved out of sight.
    const double p1 = process_cpu_seconds();
    for (int f = 0; f < 30; ++f) m.g->step();
    glFinish();
    after_cpu += process_cpu_seconds() - p1;
    ++builds;
  }
  state.counters["entries"] = static_cast<double>(c.gs.alive_col.size());
  state.counters["process_ms"] = 1000 * all_cpu / double(builds);
  state.counters["next_30_frames_ms"] = 1000 * after_cpu / double(builds);
}
BENCHMARK(BM_menu_build_with_own)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
