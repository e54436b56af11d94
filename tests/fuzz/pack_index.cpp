// The pack list (index.json) comes from a server: parsing must never crash, and every entry
// it keeps must be safe to use as a folder and file name.
#include "runtime/services/pack_index.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/entity/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (px::set_log_quiet(true), true);
  (void)quiet;
  std::vector<px::pack_entry> entries;
  std::string error;
  px::parse_pack_index(std::string_view(reinterpret_cast<const char*>(data), size), entries, error);
  for (const auto& e : entries) {
    if (!px::valid_pack_code(e.code)) __builtin_trap();
    if (e.archive.find('/') != std::string::npos || e.archive.find("..") == 0) __builtin_trap();
    if (e.sha256.size() != 64) __builtin_trap();
  }
  return 0;
}
