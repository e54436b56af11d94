/*
 * Opens a file without blocking, checks its type and size on the open descriptor, and only then
 * reads it. read_bounded gets its descriptor from open_bounded and copies the contents into a
 * string, counting as it goes because the size checked at the open can be out of date by the end.
 * Failures come back as a reason in words, with a missing file kept apart from an unusable one.
 */
#include "runtime/platform/bounded_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace px {

const char* file_type_name(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR: return "a directory";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFREG: return "a regular file";
    default: return "not a regular file";
  }
}

int open_bounded(const std::filesystem::path& file, std::uintmax_t max_bytes, std::string& why,
                 bool* missing) {
  if (missing) *missing = false;
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either:
    // both count as missing.
    if (err == ENOENT || err == ENOTDIR) {
      if (missing) *missing = true;
      why = "no such file";
    } else {
      why = std::string("cannot open: ") + std::strerror(err);
    }
    return -1;
  }
  struct stat st {};
  // Asks the descriptor, not the path, so the answer is about the file that was opened even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot stat: ") + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = std::string(file_type_name(static_cast<unsigned>(st.st_mode))) + ", not a file";
    ::close(fd);
    return -1;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    why = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(max_bytes) +
          " this file may have";
    ::close(fd);
    return -1;
  }
  // A regular file: blocking reads from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bounded_file read_bounded(const std::filesystem::path& file, std::uintmax_t max_bytes) {
  bounded_file out;
  bool missing = false;
  const int fd = open_bounded(file, max_bytes, out.why, &missing);
  if (fd < 0) {
    out.status = missing ? bounded_file::state::missing : bounded_file::state::unusable;
    return out;
  }
  struct stat st {};
  // Only saves reallocations; the loop below decides how much is read.
  if (::fstat(fd, &st) == 0) out.bytes.reserve(static_cast<std::size_t>(st.st_size));
  // The file may grow while it is read: never more than the cap (plus one byte to notice).
  char buf[64 * 1024];
  std::uintmax_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.why = std::string("cannot read: ") + std::strerror(errno);
      ::close(fd);
      out.bytes.clear();
      out.status = bounded_file::state::unusable;
      return out;
    }
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    // Checked before the append, so bytes never holds more than the cap. With a cap of 100000,
    // reads of 65536 and 40000 bytes give 105536 and the file is refused; exactly 100000 passes.
    if (total > max_bytes) {
      out.why = "grew past the " + std::to_string(max_bytes) + " bytes this file may have";
      ::close(fd);
      out.bytes = {};
      out.status = bounded_file::state::unusable;
      return out;
    }
    out.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out.status = bounded_file::state::ok;
  return out;
}

}  // namespace px
