#include "runtime/platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace px {
namespace fs = std::filesystem;

namespace {
fs::path folder_of(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// Built with append, not operator+ on temporaries, which GCC 12 misreads as overlapping copies.
std::string temp_prefix(const fs::path& target) {
  std::string prefix(".");
  prefix.append(target.filename().string());
  prefix.append(".tmp-");
  return prefix;
}

std::string errno_text() {
  return std::strerror(errno);
}
}  // namespace

void sync_folder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

atomic_file::~atomic_file() {
  abandon();
}

bool atomic_file::fail(const std::string& what) {
  error_ = what + " " + temp_.string() + ": " + errno_text();
  abandon();
  return false;
}

bool atomic_file::open(const fs::path& target, std::string& error, folder how) {
  abandon();
  error_.clear();
  target_ = target;
  if (target.empty() || !target.has_filename()) {
    error = error_ = "no file name to write";
    return false;
  }
  const fs::path dir = folder_of(target);
  std::error_code ec;
  if (how == folder::create) fs::create_directories(dir, ec);
  if (ec) {
    error = error_ = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // Whatever a writer killed before its rename left beside this file goes first.
  remove_stale_temps(target);
  std::string pattern = (dir / temp_prefix(target)).string();
  pattern.append("XXXXXX");
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = error_ = "cannot create a temporary file in " + dir.string() + ": " + errno_text();
    return false;
  }
  temp_ = pattern;
  synced_ = false;
  // Held until the rename, so that another writer of the same file, in this process or
  // another, never takes this temporary file for a stale one.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  // mkstemp makes the file private; saves are ordinary files of the user.
  if (::fchmod(fd_, 0644) != 0) {
    fail("cannot set the mode of");
    error = error_;
    return false;
  }
  return true;
}

bool atomic_file::write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool atomic_file::write_at(std::uint64_t offset, const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const char*>(data);
  auto at = static_cast<off_t>(offset);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    p += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool atomic_file::commit(std::string& error) {
  if (fd_ < 0) {
    error = error_.empty() ? "no file open" : error_;
    return false;
  }
  if (::fsync(fd_) != 0) {
    fail("cannot flush");
    error = error_;
    return false;
  }
  // Renamed while still open and locked: no other writer's clean-up can take it meanwhile.
  // The bytes are on the disk already, so the close after it cannot lose them.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = error_ = "cannot replace " + target_.string() + ": " + errno_text();
    abandon();
    return false;
  }
  temp_.clear();
  const int fd = fd_;
  fd_ = -1;
  ::close(fd);
  sync_folder(folder_of(target_));
  return true;
}

bool atomic_file::commit_new(const fs::path& target, std::string& error) {
  taken_ = false;
  if (fd_ < 0) {
    error = error_.empty() ? "no file open" : error_;
    return false;
  }
  if (!synced_) {
    if (::fsync(fd_) != 0) {
      fail("cannot flush");
      error = error_;
      return false;
    }
    synced_ = true;
  }
  // link() never replaces a name, unlike rename(): a taken name fails with EEXIST and the
  // temporary file stays, open and locked, for the next name.
  if (::link(temp_.c_str(), target.c_str()) != 0) {
    taken_ = errno == EEXIST;
    error = error_ = "cannot write " + target.string() + ": " + errno_text();
    if (!taken_) abandon();
    return false;
  }
  ::unlink(temp_.c_str());
  temp_.clear();
  const int fd = fd_;
  fd_ = -1;
  ::close(fd);
  target_ = target;
  sync_folder(folder_of(target_));
  return true;
}

void atomic_file::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool atomic_write(const fs::path& target, std::string_view bytes, std::string& error,
                  atomic_file::folder how) {
  atomic_file f;
  if (!f.open(target, error, how)) return false;
  if (!f.write(bytes)) {
    error = f.error();
    return false;
  }
  return f.commit(error);
}

bool atomic_write_new(const fs::path& folder, const std::string& stem,
                      const std::string& extension, std::string_view bytes, fs::path& written,
                      std::string& error) {
  atomic_file f;
  if (!f.open(folder / (stem + extension), error, atomic_file::folder::must_exist)) return false;
  if (!f.write(bytes)) {
    error = f.error();
    return false;
  }
  for (int n = 1; n <= 9999; ++n) {
    const fs::path name = folder / (n == 1 ? stem + extension
                                           : stem + "-" + std::to_string(n) + extension);
    if (f.commit_new(name, error)) {
      written = name;
      return true;
    }
    if (!f.target_taken()) return false;
  }
  error = "no free name for " + stem + extension + " in " + folder.string();
  return false;
}

void remove_stale_temps(const fs::path& target) {
  if (target.empty() || !target.has_filename()) return;
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only a regular file that no live writer holds locked.
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace px
