/*
 * Streams a gzip-compressed tar pack into a destination folder and stops at the first entry that
 * breaks a rule, leaving an error text and whatever was already written. The two public unpackers
 * differ only in where the bytes come from: each opens a reader from the same helper and hands it
 * to one shared loop. That loop passes each entry name through the name check, applies the limits
 * to the unpacked bytes, and polls the optional cancel flag between entries and between chunks.
 */
#include "runtime/services/pack_unpack.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace px {
namespace fs = std::filesystem;

// With code "en", "./en/menu/a.ogg" gives "menu/a.ogg", while "en/" gives "" with is_root set.
// "en/../x" and "fr/a.ogg" give "" with is_root false, which the caller treats as unsafe.
std::string safe_pack_entry(const std::string& raw, const std::string& code, bool& is_root) {
  is_root = false;
  std::string name = raw;
  if (name.rfind("./", 0) == 0) name = name.substr(2);
  std::string prefix = code + "/";
  if (name.rfind(prefix, 0) != 0) return "";
  std::string rest = name.substr(prefix.size());
  // Folder entries end in a slash; just one is dropped, so "en/menu//" still fails below on its
  // empty last part.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty()) {
    is_root = true;
    return "";
  }
  if (rest.size() > 255) return "";
  // Every part: non-empty, not hidden (covers "." and ".."), printable ASCII, no backslash.
  std::size_t start = 0;
  // The <= lets a trailing slash yield one more, empty part, which is refused; with < it would
  // slip through.
  while (start <= rest.size()) {
    auto end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    if (part.empty() || part[0] == '.') return "";
    // Read as unsigned, bytes from 0x80 up compare as 128 to 255 whatever the sign of char, so
    // non-ASCII names fail the upper bound. A space passes.
    for (char ch : part) {
      auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c >= 0x7f || c == '\\' || c == ':') return "";
    }
    start = end + 1;
  }
  return rest;
}

namespace {
using archive_ptr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Closes the descriptor on every early return of the copy loop.
struct fd_guard {
  int fd = -1;
  ~fd_guard() {
    if (fd >= 0) ::close(fd);
  }
};

// write may take fewer bytes than asked, so the rest is offered again until none is left; a call
// interrupted by a signal is simply repeated.
bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool unpack(archive* a, const std::string& code, const fs::path& dest, const unpack_limits& limits,
            const std::atomic<bool>* cancel, std::string& error) {
  std::size_t entries = 0;
  std::uint64_t total = 0;
  std::vector<char> buf(64 * 1024);
  archive_entry* entry = nullptr;
  for (;;) {
    int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) break;
    // Warnings count as damage too: only ARCHIVE_OK goes on.
    if (r != ARCHIVE_OK) {
      const char* why = archive_error_string(a);
      error = std::string("damaged archive: ") + (why ? why : "unknown error");
      return false;
    }
    if (cancel && cancel->load()) {
      error = "cancelled";
      return false;
    }
    // Packs are gzip-compressed tar; a plain tar is not what the index promised.
    if (entries == 0 && archive_filter_code(a, 0) != ARCHIVE_FILTER_GZIP) {
      error = "not a gzip-compressed archive";
      return false;
    }
    // Folders and the "<code>/" entry count as well, since this comes before they are told apart.
    if (++entries > limits.max_entries) {
      error = "too many entries";
      return false;
    }
    const char* raw = archive_entry_pathname(entry);
    std::string name = raw ? raw : "";
    bool is_root = false;
    std::string rel = safe_pack_entry(name, code, is_root);
    mode_t type = archive_entry_filetype(entry);
    // Tested before the type, because a hard link can be reported with the type of a plain file.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry)) {
      error = "link in archive: " + name;
      return false;
    }
    if (type == AE_IFDIR) {
      if (is_root) continue;
      if (rel.empty()) {
        error = "unsafe entry name: " + name;
        return false;
      }
      std::error_code ec;
      // A folder that already exists is no error, so a folder entry may repeat or follow its own
      // files.
      fs::create_directories(dest / rel, ec);
      if (ec) {
        error = "cannot create " + rel + ": " + ec.message();
        return false;
      }
      continue;
    }
    if (type != AE_IFREG) {
      error = "not a plain file: " + name;
      return false;
    }
    if (rel.empty()) {
      error = "unsafe entry name: " + name;
      return false;
    }
    // Refuses by the declared size before a file is created; the count of bytes really read,
    // below, is what finally decides.
    if (archive_entry_size_is_set(entry) &&
        static_cast<std::uint64_t>(archive_entry_size(entry)) > limits.max_file_bytes) {
      error = "file too large: " + name;
      return false;
    }
    fs::path target = dest / rel;
    std::error_code ec;
    // An archive need not list a folder before the files in it.
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot create the folder of " + rel;
      return false;
    }
    fd_guard out;
    // O_EXCL: a second entry of the same name fails; O_NOFOLLOW: never through a link.
    out.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out.fd < 0) {
      error = "cannot write " + rel + (errno == EEXIST ? " (twice in archive)" : "");
      return false;
    }
    std::uint64_t written = 0;
    for (;;) {
      la_ssize_t n = archive_read_data(a, buf.data(), buf.size());
      if (n == 0) break;
      if (n < 0) {
        const char* why = archive_error_string(a);
        error = std::string("damaged archive: ") + (why ? why : "unknown error");
        return false;
      }
      written += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
      // Both limits are tested before the chunk is written, so the disk never holds more than they
      // allow. With a file limit of 100000 and full 65536-byte chunks, the second brings the count
      // to 131072 and is not written.
      if (written > limits.max_file_bytes) {
        error = "file too large: " + name;
        return false;
      }
      if (total > limits.max_total_bytes) {
        error = "pack too large";
        return false;
      }
      if (cancel && cancel->load()) {
        error = "cancelled";
        return false;
      }
      if (!write_all(out.fd, buf.data(), static_cast<std::size_t>(n))) {
        error = "cannot write " + rel;
        return false;
      }
    }
    // Success is reported only after the content was flushed, so a caller that then marks the pack
    // complete does not vouch for data still waiting to be written.
    if (::fsync(out.fd) != 0) {
      error = "cannot write " + rel;
      return false;
    }
  }
  return true;
}

// Only gzip and tar are enabled, so other compressions and formats are not recognised. The result
// may be null, which both callers check.
archive_ptr reader() {
  archive_ptr a(archive_read_new(), archive_read_free);
  if (a) {
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
  }
  return a;
}
}  // namespace

bool unpack_pack_file(const fs::path& file, const std::string& code, const fs::path& dest,
                      const unpack_limits& limits, const std::atomic<bool>* cancel,
                      std::string& error) {
  auto a = reader();
  if (!a || archive_read_open_filename(a.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) {
    error = "cannot open the archive";
    return false;
  }
  return unpack(a.get(), code, dest, limits, cancel, error);
}

// The data is read in place while unpacking, so it must stay valid until this returns.
bool unpack_pack_memory(const void* data, std::size_t size, const std::string& code,
                        const fs::path& dest, const unpack_limits& limits,
                        const std::atomic<bool>* cancel, std::string& error) {
  auto a = reader();
  if (!a || archive_read_open_memory(a.get(), data, size) != ARCHIVE_OK) {
    error = "cannot open the archive";
    return false;
  }
  return unpack(a.get(), code, dest, limits, cancel, error);
}

}  // namespace px
