/*
 * Checks names and paths before any file work of the save area. Scene names become paths through
 * save_paths; maps then go to the map storage, other files to the bounded reader, the atomic write
 * or the file system. File system calls here take an error code, so a failure comes back as a
 * result and not as an exception.
 */
#include "game/core/save_area.hpp"

#include <algorithm>
#include <system_error>

#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/user_folders.hpp"

namespace px {
namespace fs = std::filesystem;

std::optional<nlohmann::json> save_area::load_map(std::string_view scene, std::string* why) const {
  if (!safe_file_part(scene)) {
    if (why) *why = "no file";
    return std::nullopt;
  }
  return maps_.load(paths_.save_map(scene), why);
}

// An unsafe name or a missing root returns false with error left as it was; only the storage may
// fill it.
bool save_area::save_map(std::string_view scene, const nlohmann::json& map,
                         std::string& error) const {
  const auto file = paths_.save_map(scene);
  if (file.empty()) return false;
  return maps_.save(file, map, error);
}

bool save_area::has_picture(std::string_view scene) const {
  const auto file = paths_.save_picture(scene);
  std::error_code ec;
  return !file.empty() && fs::exists(file, ec);
}

bounded_file save_area::read(const fs::path& file, std::uintmax_t cap) const {
  if (!usable() || file.empty()) return {};
  return read_bounded(file, cap);
}

bool save_area::write(const fs::path& file, std::string_view bytes, std::string& error,
                      atomic_file::folder how) const {
  if (!usable() || file.empty()) {
    error = "no save area";
    return false;
  }
  return atomic_write(file, bytes, error, how);
}

bool save_area::remove(const fs::path& file) const {
  if (!usable() || file.empty()) return false;
  std::error_code ec;
  return fs::remove(file, ec);
}

bool save_area::remove_folder(const fs::path& dir) const {
  if (!usable() || dir.empty()) return false;
  std::error_code ec;
  // On failure remove_all returns the largest count, not 0, so the count alone would pass for
  // success.
  return fs::remove_all(dir, ec) > 0 && !ec;
}

bool save_area::put_folder(const fs::path& made, const fs::path& dir, std::string& error) const {
  if (!usable() || made.empty() || dir.empty()) {
    error = "no save area";
    return false;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  // A rename works only within one file system, so made must lie on the same one as dir. Its
  // result overwrites the removal's in ec.
  fs::rename(made, dir, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  sync_folder(dir.parent_path());
  return true;
}

std::int64_t save_area::written_at(const fs::path& file) const {
  if (!usable() || file.empty()) return 0;
  return file_written_at(file);
}

std::vector<fs::path> save_area::list(const fs::path& folder, folders f) const {
  std::vector<fs::path> out;
  if (!usable() || folder.empty()) return out;
  std::error_code ec;
  // A failed step ends the loop, and the entries found so far are still returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is listed and does not end the
    // loop.
    std::error_code kind;
    if (f == folders::listed || !it->is_directory(kind)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace px
