#pragma once
// The one way the game reads a file of the save area or the asset tree. Only a regular file is
// read: the open does not wait (a FIFO would block it for good), and a directory, FIFO, socket
// or device found there counts as a damaged file. A file larger than the cap of its kind is not
// read at all, so a huge or sparse file can neither exhaust memory nor stall a start.
#include <cstdint>
#include <filesystem>
#include <string>

namespace px {

// Caps per kind of file, checked before anything is read. Each is far above what the game
// writes or ships, far below what would hurt.
namespace read_cap {
inline constexpr std::uintmax_t kib = 1024, mib = 1024 * 1024;
inline constexpr std::uintmax_t protected_map = 16 * mib;  // setting.json, saves/<scene>.map
inline constexpr std::uintmax_t picture = 64 * mib;        // PNG: save pictures, sprites, pages
inline constexpr std::uintmax_t skeleton = 64 * mib;       // skeleton JSON and atlas text
inline constexpr std::uintmax_t sound = 256 * mib;         // an Ogg file, streamed
inline constexpr std::uintmax_t config = 1 * mib;          // config.json, sprites/index.json
inline constexpr std::uintmax_t small_state = 1 * mib;     // cmp_state.json, metric.ini, INI
inline constexpr std::uintmax_t pack_index = 4 * mib;      // packs/index.json
inline constexpr std::uintmax_t shader = 1 * mib;          // a GLSL source
}  // namespace read_cap

struct bounded_file {
  enum class state { ok, missing, unusable };
  state status = state::missing;
  std::string bytes;  // the whole file when ok
  std::string why;    // for missing and unusable: what is wrong, e.g. "a FIFO, not a file"
  explicit operator bool() const { return status == state::ok; }
  bool missing() const { return status == state::missing; }
};

// Reads the whole of a regular file of at most max_bytes.
bounded_file read_bounded(const std::filesystem::path& file, std::uintmax_t max_bytes);

// Opens a regular file of at most max_bytes for reading (blocking reads, close-on-exec) and
// gives its descriptor, or -1 with why (and missing set when there is no such file). For
// readers that stream, such as the sound decoder.
int open_bounded(const std::filesystem::path& file, std::uintmax_t max_bytes, std::string& why,
                 bool* missing = nullptr);

// What a stat mode is when it is not a regular file ("a directory", "a FIFO", ...).
const char* file_type_name(unsigned mode);

}  // namespace px
