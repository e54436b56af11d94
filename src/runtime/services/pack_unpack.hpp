#pragma once
// Unpacks a language-pack archive (ustar + gzip) whose entries are "<code>/<file>" into a
// folder of our own. Only plain files and folders below "<code>/" pass; absolute names, "..",
// hidden names, links, devices, oversized files and too many entries fail the whole archive.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace px {

struct unpack_limits {
  std::size_t max_entries = 4096;
  std::uint64_t max_file_bytes = 32ull << 20;
  std::uint64_t max_total_bytes = 512ull << 20;
};

// dest must be an empty folder that nobody else writes to; the entry "<code>/a.ogg" becomes
// dest/a.ogg. On failure dest may hold part of the files: the caller throws it away.
bool unpack_pack_file(const std::filesystem::path& archive, const std::string& code,
                      const std::filesystem::path& dest, const unpack_limits& limits,
                      const std::atomic<bool>* cancel, std::string& error);
bool unpack_pack_memory(const void* data, std::size_t size, const std::string& code,
                        const std::filesystem::path& dest, const unpack_limits& limits,
                        const std::atomic<bool>* cancel, std::string& error);

// The part of an entry name below "<code>/" if it is safe to write, else "" (also for the
// "<code>/" folder entry itself, which `is_root` then reports).
std::string safe_pack_entry(const std::string& name, const std::string& code, bool& is_root);

}  // namespace px
