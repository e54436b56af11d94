/*
 * Maps a relative voice file name to a path on disk, or to nothing. The name first has to pass a
 * purely textual check, then the roots are probed in order of preference and the first regular
 * file wins. Nothing is remembered between calls, so each one looks at the disk again.
 */
#include "runtime/services/voice_files.hpp"

#include "runtime/services/pack_service.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
bool plain_relative(const std::string& rel) {
  if (rel.empty() || rel.size() > 512 || rel.front() == '/' || rel.back() == '/') return false;
  std::size_t start = 0;
  while (start <= rel.size()) {
    auto end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (end == start || rel[start] == '.') return false;  // empty, ".", "..", hidden
    for (std::size_t i = start; i < end; ++i) {
      auto c = static_cast<unsigned char>(rel[i]);
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    start = end + 1;
  }
  return true;
}
}  // namespace

std::optional<fs::path> voice_files::resolve(const std::string& relative) const {
  if (!plain_relative(relative)) return std::nullopt;
  std::error_code ec;
  std::string code = relative.substr(0, relative.find('/'));
  // Only a pack whose install finished counts: a download first, then one installed with the
  // game.
  if (relative.find('/') != std::string::npos) {
    for (const fs::path* root : {&packs_, &shipped_}) {
      // The marker sits in the pack's own folder, so "fr/a.ogg" needs it inside "fr". With the
      // error code, a failed lookup reads as not found instead of throwing.
      if (root->empty() || !fs::is_regular_file(*root / code / pack_complete_marker, ec))
        continue;
      fs::path p = *root / relative;
      if (fs::is_regular_file(p, ec)) return p;
    }
  }
  fs::path p = assets_ / relative;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

}  // namespace px
