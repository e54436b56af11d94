#include <filesystem>
#include <fstream>
#include <iterator>

#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {
// Copies one file, rewriting the target only when its bytes change.
bool copy_if_changed(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", from.c_str());
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream old(to, std::ios::binary);
  if (old && std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()) == text)
    return true;
  fs::path tmp = to;
  tmp += ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) return false;
  }
  fs::rename(tmp, to, ec);
  return !ec;
}
}  // namespace

// config/config.json becomes config.json at the root of the tree, and the shader sources go to
// shaders/, so an installed game needs nothing from the source tree.
bool build_config(const build_context& ctx) {
  if (!copy_if_changed(ctx.src / "config" / "config.json", ctx.out / "config.json")) return false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ctx.src / "src" / "shaders", ec)) {
    if (!entry.is_regular_file()) continue;
    if (!copy_if_changed(entry.path(), ctx.out / "shaders" / entry.path().filename())) return false;
  }
  return !ec;
}

}  // namespace assetgen
