// Any bytes as "metric.ini": reading never crashes, and a write either keeps what it set
// readable or leaves the file exactly as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/save_area.hpp"
#include "game/metrics/metric_ini.hpp"
#include "runtime/entity/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz-metric-" + std::to_string(::getpid()) + ".ini");
  static const px::save_area area(px::save_paths(file.parent_path()), px::map_storage({}));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
  (void)px::ini_read(area, file, "colored", "col_count");
  (void)px::ini_read(area, file, "main", "play_time");
  if (px::ini_write(area, file, {{"colored", "fox", 1}, {"colored", "col_count", 7}})) {
    if (px::ini_read(area, file, "colored", "col_count") != 7) std::abort();
  } else {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (ss.str() != bytes) std::abort();
  }
  return 0;
}
