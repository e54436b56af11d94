/*
 * Stamps each report with the current frame number and passes it straight to a sink on the
 * caller's thread. One sink appends a JSON line to a file and moves that file aside when the line
 * would pass the cap; the other keeps records in memory. Each sink guards its state with its own
 * mutex. For the file sink, a descriptor of -1 means reports are dropped, and write checks it
 * again after a rotation, since reopening can fail.
 */
#include "runtime/services/analytics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "runtime/entity/log.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px {

jsonl_analytics_sink::jsonl_analytics_sink(const std::string& path, std::uint64_t max_bytes)
    : path_(path), max_bytes_(max_bytes) {
  std::string why;
  if (!open_file(why))
    log_line("analytics: cannot write " + path + " (" + why + "); reports are dropped");
}

jsonl_analytics_sink::~jsonl_analytics_sink() {
  if (fd_ >= 0) ::close(fd_);
}

bool jsonl_analytics_sink::open_file(std::string& why) {
  // O_NONBLOCK: a FIFO without a reader fails here instead of stopping the game.
  const int fd =
      ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string(file_type_name(static_cast<unsigned>(st.st_mode))) + ", not a file";
    ::close(fd);
    return false;
  }
  // Non-blocking mode was wanted for the open alone, so it is cleared for the writes.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  // Counting starts from what the file already holds, so the cap spans earlier runs too.
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// Runs with mutex_ held and fd_ open. After a failed rename the same path is opened again for
// appending, so reports go on.
void jsonl_analytics_sink::rotate() {
  ::close(fd_);
  fd_ = -1;
  const std::string previous = path_ + ".1";
  if (::rename(path_.c_str(), previous.c_str()) != 0)
    log_line("analytics: cannot move " + path_ + " aside: " + std::strerror(errno));
  std::string why;
  if (!open_file(why))
    log_line("analytics: cannot write " + path_ + " (" + why + "); reports are dropped");
}

std::string jsonl_analytics_sink::line_of(const analytics_record& r) {
  nlohmann::json j;
  j["frame"] = r.frame;
  j["name"] = r.name;
  if (!r.params) {
    j["params"] = nullptr;
  } else {
    // Parsing without exceptions yields a discarded value for bad JSON, and the raw text is then
    // stored as a string: {"a":1} stays a map, {a becomes "{a".
    auto parsed = nlohmann::json::parse(*r.params, nullptr, false);
    j["params"] = parsed.is_discarded() ? nlohmann::json(*r.params) : std::move(parsed);
  }
  // Invalid UTF-8 in a name must not throw out of a report.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void jsonl_analytics_sink::write(const analytics_record& r) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  const std::string line = line_of(r) + "\n";
  // An empty file takes a line of any length, as rotating would gain nothing. With a cap of 100
  // and 90 bytes written, a line of 10 still fits and one of 11 rotates.
  if (size_ > 0 && size_ + line.size() > max_bytes_) {
    rotate();
    if (fd_ < 0) return;
  }
  // One write per line, unbuffered: a killed game still leaves every line it sent.
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    // A short write goes on from where it stopped; size_ counts only bytes that were written.
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log_once("analytics_write", "analytics: cannot write " + path_ + ": " + std::strerror(errno));
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::uint64_t>(n);
  }
}

void analytics_recorder::write(const analytics_record& r) {
  std::lock_guard lock(mutex_);
  records_.push_back(r);
}

std::vector<analytics_record> analytics_recorder::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

analytics::analytics(std::unique_ptr<analytics_sink> sink, frame_source frame)
    : sink_(std::move(sink)), frame_(std::move(frame)) {}

void analytics::report_event(const std::string& name) {
  if (sink_) sink_->write({frame_ ? frame_() : 0, name, std::nullopt});
}

void analytics::report_event(const std::string& name, const std::string& params_json) {
  if (sink_) sink_->write({frame_ ? frame_() : 0, name, params_json});
}

}  // namespace px
