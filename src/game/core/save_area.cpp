#include "game/core/save_area.hpp"

#include <algorithm>
#include <system_error>

#include "runtime/platform/atomic_file.hpp"

namespace px {
namespace fs = std::filesystem;

std::optional<nlohmann::json> save_area::load_map(std::string_view scene, std::string* why) const {
  if (!safe_file_part(scene)) {
    if (why) *why = "no file";
    return std::nullopt;
  }
  return maps_.load(paths_.save_map(scene), why);
}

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

bool save_area::write(const fs::path& file, std::string_view bytes, std::string& error) const {
  if (!usable() || file.empty()) {
    error = "no save area";
    return false;
  }
  return atomic_write(file, bytes, error);
}

std::vector<fs::path> save_area::list(const fs::path& folder) const {
  std::vector<fs::path> out;
  if (!usable() || folder.empty()) return out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace px
