#include "test_support.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "runtime/platform/platform.hpp"

namespace {
// Mesa's settings go into the environment before any test starts a thread. Pango reads the
// environment on a thread of its own (its font set-up), and the headless platform's setenv
// beside that read crashed a test now and then; once set, those calls change nothing.
[[maybe_unused]] const bool software_gl_environment = [] {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  px::limit_software_raster_threads();
  return true;
}();
}  // namespace

namespace px::test {
namespace fs = std::filesystem;

temp_dir::temp_dir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = fs::temp_directory_path() /
             ("pixters-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
              "-" + std::to_string(rd() % 100000));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

temp_dir::~temp_dir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {
// Starts the built game (no shell) with stdout and stderr on `out`.
pid_t spawn_pixters(const std::vector<std::string>& args, int out, int close_in_child,
                    const std::vector<std::pair<std::string, std::string>>& env = {}) {
  pid_t pid = ::fork();
  if (pid == 0) {
    // The machine's and the tester's own pixters.conf stay out of the tests.
    ::setenv("PIXTERS_SYSTEM_CONF", "/nonexistent-pixters/pixters.conf", 1);
    ::setenv("XDG_CONFIG_HOME", "/nonexistent-pixters", 1);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (close_in_child >= 0) ::close(close_in_child);
    ::close(out);
    std::vector<char*> argv;
    std::string exe = PIXTERS_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}
}  // namespace

run_result run_pixters(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) return {};
  const pid_t pid = spawn_pixters(args, pipefd[1], pipefd[0], env);
  ::close(pipefd[1]);
  run_result r;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) {
    r.output.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

run_result run_pixters_signalled(const std::vector<std::string>& args, int signal,
                                 const std::function<bool()>& ready, int max_ms) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) return {};
  const pid_t pid = spawn_pixters(args, pipefd[1], pipefd[0]);
  ::close(pipefd[1]);
  for (int waited = 0; waited < max_ms && !ready(); waited += 20) ::usleep(20000);
  ::kill(pid, signal);
  run_result r;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

void run_pixters_killed_after(const std::vector<std::string>& args, int milliseconds) {
  const int null = ::open("/dev/null", O_WRONLY);
  const pid_t pid = spawn_pixters(args, null, -1);
  ::close(null);
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

bool process_running(int pid) {
  // A killed process takes a moment to end; a live one is still there after a second.
  for (int i = 0; i < 100; ++i) {
    if (!process_alive_now(pid)) return false;
    ::usleep(10000);
  }
  return true;
}

bool process_alive_now(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace px::test
