#pragma once
// A program started directly from an argument list (posix_spawnp: no shell ever reads the
// arguments), its output collected, waited for without holding up the frame loop, and killed
// with everything it started once its time limit has passed.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace px {

class child_process {
 public:
  enum class outcome {
    running,    // started and not finished yet
    exited,     // ended by itself: exit_code()
    not_found,  // no such program on PATH
    failed,     // could not be started, or ended by a signal: error()
    timed_out,  // killed at its time limit
  };

  child_process() = default;
  ~child_process();  // a child still running is killed and reaped
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;

  // argv[0] is looked up on PATH. Standard input is /dev/null; output and errors are kept
  // (the first 64 KiB of each). False when it did not start (outcome() says why).
  bool start(const std::vector<std::string>& argv, std::chrono::milliseconds limit);
  // Collects output and checks for the end without blocking; true once it has finished
  // (kills it when its time is up).
  bool finished();
  // Blocks until it finishes or its time is up.
  void wait();
  // Kills it now (counts as timed out).
  void kill_now();

  outcome result() const { return outcome_; }
  int exit_code() const { return code_; }
  const std::string& output() const { return out_; }
  const std::string& errors() const { return err_; }
  // A line for the log or the screen saying how it ended.
  std::string describe() const;

 private:
  void drain();
  void close_pipes();
  void reap(int status);

  pid_t pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1;
  std::chrono::steady_clock::time_point deadline_{};
  outcome outcome_ = outcome::failed;
  int code_ = -1;
  std::string program_, out_, err_, error_;
};

// Runs a program to its end (at most `limit`), for short questions to the system.
struct process_answer {
  child_process::outcome result = child_process::outcome::failed;
  int exit_code = -1;
  std::string output;
};
process_answer run_program(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

}  // namespace px
