// Any bytes as a save map, half of them behind a valid MAC: loading and applying it to a
// picture's regions never crashes, and every colour it leaves is a real one or none.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/coloring/region_tables.hpp"
#include "game/core/map_storage.hpp"
#include "runtime/entity/log.hpp"
#include "signed_map.hpp"

namespace {
std::filesystem::path scratch() {
  static const std::filesystem::path dir = [] {
    auto p =
        std::filesystem::temp_directory_path() / ("fuzz-save-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  static const std::vector<std::uint8_t> key(32, 0x3c);
  static const px::map_storage store(key);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string file =
      size > 0 && (data[0] & 1) ? px::fuzz::signed_map(bytes.substr(1), key) : bytes;
  std::filesystem::remove_all(scratch());
  std::filesystem::create_directories(scratch());
  const auto path = scratch() / "fox.map";
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << file; }
  auto m = store.load(path);
  px::region_tables t;
  t.apply_saved(m ? *m : nlohmann::json::object());
  for (auto c : t.colors) {
    if (c > px::uncoloured) std::abort();
  }
  if (t.scene_hit_cnt < 0 || t.scene_hit_cnt > px::region_count) std::abort();
  // What the scene writes back reads back the same.
  std::string error;
  if (!store.save(path, t.save_map(), error)) std::abort();
  auto back = store.load(path);
  if (!back || *back != t.save_map()) std::abort();
  return 0;
}
