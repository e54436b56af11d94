/*
 * Looks up the user's home folder in the account database and picks the save folder from the paths
 * it is given, accepting only absolute ones.
 */
#include "runtime/platform/home_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace px {
namespace fs = std::filesystem;

std::string account_home_dir() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buf(static_cast<std::size_t>(size));
  passwd pw{};
  passwd* found = nullptr;
  for (;;) {
    const int rc = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found);
    // ERANGE means the entry did not fit. From 16384 bytes, six doublings reach 1048576, where
    // another ERANGE gives up.
    if (rc == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (rc != 0 || !found || !pw.pw_dir) return {};
    break;
  }
  // pw_dir points into buf, so the text is copied before buf goes away.
  const std::string dir = pw.pw_dir;
  return fs::path(dir).is_absolute() ? dir : std::string();
}

std::string default_save_area(const char* xdg_data_home, const char* home,
                              const std::string& account_home) {
  // Relative values are ignored, as the base-directory rules ask.
  auto usable = [](const char* v) { return v && *v && fs::path(v).is_absolute(); };
  if (usable(xdg_data_home)) return (fs::path(xdg_data_home) / "pixters").string();
  // With a relative xdg_data_home and home at /home/u, the result lies under /home/u/.local/share.
  std::string base = usable(home) ? std::string(home) : account_home;
  if (base.empty() || !fs::path(base).is_absolute()) return {};
  return (fs::path(base) / ".local" / "share" / "pixters").string();
}

}  // namespace px
