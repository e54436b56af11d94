// Language-pack archives from a server: the unpacker must refuse or unpack, never escape its
// folder or crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/services/pack_unpack.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path root =
      fs::temp_directory_path() / ("pixters-fuzz-pack-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "pack", ec);
  px::unpack_limits limits;
  limits.max_entries = 64;
  limits.max_file_bytes = 1 << 20;
  limits.max_total_bytes = 4 << 20;
  std::string error;
  px::unpack_pack_memory(data, size, "de", root / "pack", limits, nullptr, error);
  // Nothing may appear beside the pack folder.
  for (const auto& e : fs::directory_iterator(root, ec)) {
    if (e.path().filename() != "pack") __builtin_trap();
  }
  fs::remove_all(root, ec);
  return 0;
}
