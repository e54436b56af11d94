#pragma once
// Helpers shared by the tests: temporary folders, running the game binary, reading files.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace px::test {

// A fresh folder, removed when the object goes.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

struct run_result {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built game with these arguments (no shell), capturing its output. It reads no
// pixters.conf of the machine's; env (name, value) sets its environment on top.
run_result run_pixters(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env = {});

// Starts the built game and kills it (SIGKILL) after this many milliseconds, as a power cut or
// a killed app would; its output is dropped.
void run_pixters_killed_after(const std::vector<std::string>& args, int milliseconds);

// Starts the built game, waits until ready() holds (checked every 20 ms, at most max_ms), then
// sends it this signal as a session's end or a system shutdown would, and collects its end.
run_result run_pixters_signalled(const std::vector<std::string>& args, int signal,
                                 const std::function<bool()>& ready, int max_ms);

std::string read_file(const std::filesystem::path& p);
// The process exists and has not ended (a killed child waiting for its parent to collect it
// has ended).
// Waits up to a second for it to end.
bool process_running(int pid);
bool process_alive_now(int pid);
void write_file(const std::filesystem::path& p, const std::string& text);

}  // namespace px::test
