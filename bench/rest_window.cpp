// Rest as a child leaves the game: the real game in a real window (one fresh process per
// repetition), driven by a script through the input path as a finger would. It waits on the
// menu past two hints, taps the large preview of "fox", and waits on the colouring screen
// past two hint blinks, sound on the loopback device. The whole process's CPU (every thread,
// Mesa llvmpipe's rasteriser workers included) is read from /proc between the script's marks,
// and the peak resident size (VmHWM) at the end.
//
// Figures (ms of CPU per second of wall time; 10 ms ticks over windows of 5 s and more):
//   menu_rest_ms_per_s   the menu between its settling and its first hint
//   menu_ms_per_s        the menu over 19 s, two hints included
//   fox_rest_ms_per_s    "fox" between its opening and its first hint blink
//   blink_core_s         CPU of the first blink beyond rest (the window around it less rest)
//   fox_ms_per_s         "fox" over 18 s, two blinks included
//   hwm_mib              peak resident size after the second blink
// Goals: rest on either screen under 8 ms/s (twice the peer painting program), a blink under
// 0.05 core-seconds, the peak under 148 MiB.
//
// Needs an X server: DISPLAY=:99 after `Xvfb :99 -screen 0 1280x800x24`; pin it as the game
// would run, e.g. `taskset -c 0-3 bench_rest_window`. PIXTERS_BENCH_EXE=FILE runs another
// build of the game instead of this one's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "game/content/catalogue.hpp"
#include "bench_game.hpp"
#include "game/core/map_storage.hpp"

namespace {
namespace fs = std::filesystem;
using px::bench::game_exe;
using px::bench::status_kib;

using clock_type = std::chrono::steady_clock;

// utime + stime of every thread, those that have ended included.
double process_cpu_s(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// A returning player's save area whose menu opens on "fox".
bool write_save_area(const fs::path& data, std::string& error) {
  fs::create_directories(data);
  const auto& entries = px::alive_col_list();
  const auto fox = std::find(entries.begin(), entries.end(), "fox");
  if (fox == entries.end()) {
    error = "no \"fox\" in the catalogue";
    return false;
  }
  std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
  const auto config = nlohmann::json::parse(in, nullptr, false);
  const auto store = px::map_storage::from_config(config.is_object() ? config : nlohmann::json{});
  std::ofstream(data / "cmp_state.json") << R"({"age_given":true,"asked":true})" << '\n';
  return store.save(data / "setting.json",
                    {{"lang", "en"},
                     {"pixt_intro", 0},
                     {"run", 3},
                     {"last_scene", int(fox - entries.begin())}},
                    error);
}

struct mark {
  double cpu_s = 0;
  clock_type::time_point at;
};

struct run_result {
  std::string error;
  std::map<std::string, mark> marks;
  double hwm_kib = 0;
  int blinks = 0;
};

// The menu's hint comes 10 s after it opens and every 9 s after; the colouring screen's blink
// 8 s after it opens and 8 s after each blink. The preview of the selected entry is at
// (512, 210).
constexpr const char* marks_script = R"(until-screen menu 1200
frames 180
dump {M0}
frames 390
dump {M1}
frames 750
dump {M2}
tap 512 210
until-screen coloring 600
frames 120
dump {C0}
frames 330
dump {C1}
frames 150
dump {C2}
frames 600
dump {C3}
quit
)";

run_result run_once(const fs::path& dir) {
  run_result r;
  fs::remove_all(dir);
  if (!write_save_area(dir / "data", r.error)) return r;
  std::string script = marks_script;
  const char* names[] = {"M0", "M1", "M2", "C0", "C1", "C2", "C3"};
  for (const char* n : names) {
    const std::string key = std::string("{") + n + "}";
    script.replace(script.find(key), key.size(), (dir / n).string());
  }
  std::ofstream(dir / "run.txt") << script;
  const std::string data = (dir / "data").string(), script_path = (dir / "run.txt").string();
  const std::string log_path = (dir / "log.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const char* argv[] = {game_exe(), "--window", "1280x800", "--data-dir", data.c_str(),
                          "--script",   script_path.c_str(),   "--audio",    "loopback",
                          "--verbose",  nullptr};
    const int log_fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log_fd >= 0) {
      dup2(log_fd, 1);
      dup2(log_fd, 2);
    }
    execv(game_exe(), const_cast<char* const*>(argv));
    _exit(127);
  }
  const auto deadline = clock_type::now() + std::chrono::seconds(120);
  int status = 0;
  bool ended = false;
  while (clock_type::now() < deadline) {
    for (const char* n : names) {
      if (!r.marks.count(n) && fs::exists(dir / n)) {
        r.marks[n] = {process_cpu_s(pid), clock_type::now()};
        if (std::string(n) == "C3") r.hwm_kib = status_kib(pid, "VmHWM");
      }
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!ended) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  std::ifstream log(log_path);
  std::string line;
  while (std::getline(log, line)) {
    if (line.find("HELP FOR INDEX") != std::string::npos) ++r.blinks;
  }
  if (r.marks.size() != std::size(names))
    r.error = "the script did not reach every mark (see " + log_path + ")";
  else if (r.blinks < 2)
    r.error = "fewer than two hint blinks on the colouring screen";
  if (r.error.empty()) fs::remove_all(dir);
  return r;
}

double rate_ms_per_s(const run_result& r, const char* a, const char* b) {
  const mark& x = r.marks.at(a);
  const mark& y = r.marks.at(b);
  const double wall = std::chrono::duration<double>(y.at - x.at).count();
  return (y.cpu_s - x.cpu_s) * 1000.0 / std::max(wall, 1e-9);
}

void rest_after_tap(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display (start Xvfb :99 -screen 0 1280x800x24, set DISPLAY)");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("pixters-bench-rest-" + std::to_string(getpid()));
  run_result r;
  for (auto _ : state) {
    r = run_once(dir);
    if (!r.error.empty()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(r.marks["C3"].at - r.marks["C0"].at).count());
  }
  const double fox_rest = rate_ms_per_s(r, "C0", "C1");
  const mark& b0 = r.marks["C1"];
  const mark& b1 = r.marks["C2"];
  const double blink_wall = std::chrono::duration<double>(b1.at - b0.at).count();
  state.counters["menu_rest_ms_per_s"] = rate_ms_per_s(r, "M0", "M1");
  state.counters["menu_ms_per_s"] = rate_ms_per_s(r, "M0", "M2");
  state.counters["fox_rest_ms_per_s"] = fox_rest;
  state.counters["blink_core_s"] = (b1.cpu_s - b0.cpu_s) - fox_rest / 1000.0 * blink_wall;
  state.counters["fox_ms_per_s"] = rate_ms_per_s(r, "C0", "C3");
  state.counters["hwm_mib"] = r.hwm_kib / 1024.0;
  state.counters["blinks"] = r.blinks;
}
BENCHMARK(rest_after_tap)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
