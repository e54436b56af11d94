/*
 * Starts a program with its output and error streams on two pipes and follows it to its end. start
 * launches it and sets the deadline; after that finished must be called repeatedly, since while
 * the child runs it empties the pipes, checks for the exit and enforces the limit. wait does just
 * that in a loop. An exit and a kill both go through reap, which collects the last output, closes
 * the pipes and settles the outcome.
 */
#include "runtime/platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace px {

namespace {
constexpr std::size_t output_cap = 64 * 1024;

void read_some(int& fd, std::string& into) {
  if (fd < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      // Bytes past the cap are read and dropped rather than left in the pipe, where a full buffer
      // would block the child. With 65000 bytes kept, a read of 4096 adds 536.
      const std::size_t room = output_cap > into.size() ? output_cap - into.size() : 0;
      into.append(buf, std::min(room, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {  // the writer closed its end
      ::close(fd);
      fd = -1;
    }
    return;  // EAGAIN: nothing more for now
  }
}

struct spawn_actions {
  posix_spawn_file_actions_t a;
  spawn_actions() { posix_spawn_file_actions_init(&a); }
  ~spawn_actions() { posix_spawn_file_actions_destroy(&a); }
};
struct spawn_attrs {
  posix_spawnattr_t a;
  spawn_attrs() { posix_spawnattr_init(&a); }
  ~spawn_attrs() { posix_spawnattr_destroy(&a); }
};
}  // namespace

child_process::~child_process() {
  if (pid_ > 0) kill_now();
  close_pipes();
}

bool child_process::start(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
  outcome_ = outcome::failed;
  code_ = -1;
  out_.clear();
  err_.clear();
  error_.clear();
  program_ = argv.empty() ? std::string() : argv.front();
  if (argv.empty() || argv.front().empty()) {
    error_ = "no program";
    return false;
  }
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return false;
  }
  spawn_actions fa;
  posix_spawn_file_actions_addopen(&fa.a, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa.a, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa.a, err_pipe[1], 2);
  spawn_attrs at;
  // Its own process group, so a time-out also ends whatever it started.
  posix_spawnattr_setpgroup(&at.a, 0);
  // Ignored signals stay ignored across an exec, so these two are put back to their default for
  // the child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&at.a, &defaults);
  posix_spawnattr_setflags(&at.a, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // The error comes as the return value, not in errno. The write ends are closed right after the
  // spawn: while the parent held them, the read ends would never report end of file.
  const int rc = posix_spawnp(&pid, args[0], &fa.a, &at.a, args.data(), environ);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (rc != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    outcome_ = rc == ENOENT ? outcome::not_found : outcome::failed;
    error_ = std::strerror(rc);
    return false;
  }
  pid_ = pid;
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
  ::fcntl(out_fd_, F_SETFL, O_NONBLOCK);
  ::fcntl(err_fd_, F_SETFL, O_NONBLOCK);
  deadline_ = std::chrono::steady_clock::now() + limit;
  outcome_ = outcome::running;
  return true;
}

void child_process::drain() {
  read_some(out_fd_, out_);
  read_some(err_fd_, err_);
}

void child_process::close_pipes() {
  if (out_fd_ >= 0) ::close(out_fd_);
  if (err_fd_ >= 0) ::close(err_fd_);
  out_fd_ = err_fd_ = -1;
}

// Expects the child to have been waited for already. pid_ is cleared first so that nothing later
// signals a number the system may have reused. The drain picks up what was written since the
// previous one.
void child_process::reap(int status) {
  pid_ = -1;
  drain();
  close_pipes();
  // A killed child keeps timed_out and exit code -1 instead of being reported as ended by a
  // signal.
  if (outcome_ == outcome::timed_out) return;
  if (WIFEXITED(status)) {
    code_ = WEXITSTATUS(status);
    outcome_ = outcome::exited;
  } else {
    outcome_ = outcome::failed;
    error_ = "ended by signal " + std::to_string(WTERMSIG(status));
  }
}

bool child_process::finished() {
  if (pid_ <= 0) return outcome_ != outcome::running;
  drain();
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    reap(status);
    return true;
  }
  if (std::chrono::steady_clock::now() >= deadline_) {
    kill_now();
    return true;
  }
  return false;
}

void child_process::wait() {
  while (!finished()) {
    // poll skips negative descriptors, so a closed pipe is simply left out. The 20 ms limit is
    // needed because the deadline does not wake poll.
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    ::poll(fds, 2, 20);
  }
}

void child_process::kill_now() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  // Set before reap, which reads it to tell a kill from an ordinary end. The negative pid above
  // addresses the whole process group made in start.
  outcome_ = outcome::timed_out;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reap(status);
}

std::string child_process::describe() const {
  switch (outcome_) {
    case outcome::running:
      return program_ + " is running";
    case outcome::exited:
      return program_ + " exited with " + std::to_string(code_);
    case outcome::not_found:
      return program_ + " not found";
    case outcome::timed_out:
      return program_ + " did not finish in time and was stopped";
    case outcome::failed:
      break;
  }
  return program_ + " failed: " + error_;
}

process_answer run_program(const std::vector<std::string>& argv,
                           std::chrono::milliseconds limit) {
  process_answer a;
  child_process p;
  if (p.start(argv, limit)) p.wait();
  a.result = p.result();
  a.exit_code = p.exit_code();
  a.output = p.output();
  return a;
}

}  // namespace px
