#include "runtime/gfx/driver_pages.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace px::gfx {

long release_start_code_pages() {
#ifdef __linux__
  std::ifstream maps("/proc/self/maps");
  long advised = 0;
  for (std::string line; std::getline(maps, line);) {
    std::istringstream in(line);
    std::string range, perms, offset, device, inode, path;
    in >> range >> perms >> offset >> device >> inode >> path;
    // Only code that is never written: a private, read-and-execute mapping of a file. Its
    // pages are the file's own, so dropping them loses nothing.
    if (perms != "r-xp" || path.empty() || path[0] != '/') continue;
    const auto dash = range.find('-');
    if (dash == std::string::npos) continue;
    const std::uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (to <= from) continue;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0)
      advised += static_cast<long>(to - from);
  }
  return advised;
#else
  return 0;
#endif
}

}  // namespace px::gfx
