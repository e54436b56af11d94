#include <filesystem>
#include <fstream>
#include <iterator>

#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

// config/config.json becomes config.json at the root of the tree (rewritten only on change).
bool build_config(const build_context& ctx) {
  fs::path from = ctx.src / "config" / "config.json";
  fs::path to = ctx.out / "config.json";
  std::error_code ec;
  fs::create_directories(ctx.out, ec);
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

}  // namespace assetgen
