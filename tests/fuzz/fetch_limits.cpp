// Any bytes as a download, under any limit: a fetch never hands on more than its limit and
// says so with an error; the same bytes as a pack index give only entries within the caps.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/entity/log.hpp"
#include "runtime/services/fetch.hpp"
#include "runtime/services/pack_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  if (size < 2) return 0;
  // The first two bytes pick the limit, 0 included.
  const std::uint64_t limit = (std::uint64_t{data[0]} << 8 | data[1]) % (size + 16);
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz-fetch-" + std::to_string(::getpid()));
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << body; }
  px::fetch_options opts;
  opts.max_bytes = limit;
  std::uint64_t got = 0;
  std::string error;
  const auto r = px::fetch_url(
      "file://" + file.string(), opts,
      [&](const char*, std::size_t n) {
        got += n;
        return true;
      },
      error);
  if (got > limit) std::abort();
  if ((r == px::fetch_result::ok) != (body.size() <= limit)) std::abort();

  std::vector<px::pack_entry> entries;
  if (px::parse_pack_index(body, entries, error)) {
    for (const auto& e : entries) {
      if (e.size == 0 || e.code.empty() || e.archive.empty()) std::abort();
    }
  }
  return 0;
}
