// Installing a language pack from file://: download (copy + SHA-256), unpack, atomic move.
// A pack of 150 voice lines of 40 KB each, about the size of a real one.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <sodium.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "runtime/entity/log.hpp"
#include "runtime/services/fetch.hpp"
#include "runtime/services/pack_service.hpp"

namespace fs = std::filesystem;

namespace {
std::string make_pack(int files, std::size_t bytes) {
  std::string out;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_ustar(a);
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* user, const void* buf, size_t n) -> la_ssize_t {
        static_cast<std::string*>(user)->append(static_cast<const char*>(buf), n);
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  std::uint32_t x = 7;
  for (int i = 0; i < files; ++i) {
    std::string data(bytes, '\0');
    for (char& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    archive_entry* e = archive_entry_new();
    std::string name = "de/line_" + std::to_string(i) + ".ogg";
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
    archive_write_header(a, e);
    archive_write_data(a, data.data(), data.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

std::string sha256_hex(const std::string& data) {
  unsigned char d[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  std::string s;
  static const char* digits = "0123456789abcdef";
  for (unsigned char c : d) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

void install_pack(benchmark::State& state) {
  px::set_log_quiet(true);
  fs::path root = fs::temp_directory_path() / ("pixters-bench-pack-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "assets" / "packs");
  std::string pack = make_pack(150, 40 * 1024);
  std::ofstream(root / "assets" / "packs" / "de.tar.gz", std::ios::binary) << pack;
  nlohmann::json index = {{"packs",
                           {{{"code", "de"},
                             {"archive", "de.tar.gz"},
                             {"size", pack.size()},
                             {"sha256", sha256_hex(pack)}}}}};
  std::ofstream(root / "assets" / "packs" / "index.json") << index.dump();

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
                          static_cast<std::int64_t>(pack.size()));
  fs::remove_all(root);
}
BENCHMARK(install_pack)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
