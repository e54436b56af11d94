// Installing a language pack from file://: download (copy + SHA-256), unpack, atomic move.
// A pack of 150 voice lines of 40 KB each, about the size of a real one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "pack_fixture.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/services/fetch.hpp"
#include "runtime/services/pack_service.hpp"

namespace fs = std::filesystem;

namespace {
// Voice lines of noise named "line_<n>": incompressible, like real Ogg files.
std::map<std::string, std::string> pack_lines(int files, std::size_t bytes) {
  std::map<std::string, std::string> lines;
  std::uint32_t x = 7;
  for (int i = 0; i < files; ++i) {
    std::string data(bytes, '\0');
    for (char& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    lines["line_" + std::to_string(i)] = std::move(data);
  }
  return lines;
}

void install_pack(benchmark::State& state) {
  px::set_log_quiet(true);
  fs::path root = fs::temp_directory_path() / ("pixters-bench-pack-" + std::to_string(::getpid()));
  fs::remove_all(root);
  px::test::write_pack_tree(root / "assets", {{"de", pack_lines(150, 40 * 1024)}});
  const auto pack_size = fs::file_size(root / "assets" / "packs" / "de.tar.gz");

  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  px::pack_service_config c;
  c.base_url = px::file_url_of_dir(root / "assets" / "packs");
  c.data_dir = root / "data";
  px::pack_service packs(c, [&](nlohmann::json msg) {
    if (msg["status"] == "complete" || msg["status"] == "error") {
      std::lock_guard lock(m);
      done = true;
      cv.notify_all();
    }
  });
  packs.remote_assets_find_start("./");
  for (auto _ : state) {
    done = false;
    packs.remote_assets_download("de");
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(pack_size));
  fs::remove_all(root);
}
BENCHMARK(install_pack)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
