/*
 * Builds the save area's paths that contain a name from outside. Each passes safe_file_part first,
 * and a refused name gives an empty path.
 */
#include "game/core/save_paths.hpp"

namespace px {

bool safe_file_part(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // With no dot or slash allowed, "../x" is refused; so is any non-ASCII letter.
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path save_paths::save_map(std::string_view scene) const {
  // Without the root check, an empty root would give a path relative to the working folder.
  if (!safe_file_part(scene) || root_.empty()) return {};
  return saves_dir() / (std::string(scene) + ".map");
}

std::filesystem::path save_paths::save_picture(std::string_view scene) const {
  if (!safe_file_part(scene) || root_.empty()) return {};
  return root_ / ("save_" + std::string(scene) + ".png");
}

std::filesystem::path save_paths::pack_dir(std::string_view code) const {
  if (!safe_file_part(code) || root_.empty()) return {};
  return packs_dir() / std::string(code);
}

}  // namespace px
