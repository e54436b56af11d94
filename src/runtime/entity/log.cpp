/*
 * Funnels log lines through write_line, which prints to stderr and then calls the attached sinks.
 * One function-local static state holds the flags, sinks and seen keys, built on first use. One
 * mutex guards all of it.
 */
#include "runtime/entity/log.hpp"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace px {
namespace {
struct log_state {
  std::mutex mutex;
  std::map<int, log_sink> sinks;
  std::set<std::string, std::less<>> once_keys;
  int next_id = 1;
  bool quiet = false;
  bool verbose = false;
};
log_state& state() {
  static log_state s;
  return s;
}
}  // namespace

namespace {
void write_line(std::string_view line, bool debug) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.quiet && (!debug || s.verbose)) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
  // Sinks run with the mutex held, so a sink must not log or add or remove sinks itself.
  for (auto& [id, sink] : s.sinks) sink(line);
}
}  // namespace

void log_line(std::string_view line) { write_line(line, false); }
void log_debug(std::string_view line) { write_line(line, true); }

void set_log_verbose(bool verbose) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

void log_once(std::string_view key, std::string_view line) {
  {
    // The lock covers only the key check: log_line takes the same non-recursive mutex again.
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.once_keys.emplace(key).second) return;
  }
  log_line(line);
}

int add_log_sink(log_sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void remove_log_sink(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void set_log_quiet(bool quiet) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

}  // namespace px
