#include "game/app/asset_dir.hpp"

namespace px {
namespace fs = std::filesystem;

std::string choose_assets_dir(const std::string& asked, const fs::path& exe,
                              const fs::path& installed, const std::string& built) {
  if (!asked.empty()) return asked;
  if (!exe.empty()) {
    // config.json is the asset tool's first output: a folder without it is no asset tree.
    const fs::path beside = (exe.parent_path() / installed).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(beside / "config.json", ec)) return beside.string();
  }
  return built;
}

fs::path executable_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

}  // namespace px
