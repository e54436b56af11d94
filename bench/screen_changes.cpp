// Resident memory over many screen changes through the game's own screens and pictures: the
// menu, colouring pictures of the catalogue in turn, the story preview and the parents' gate,
// each reached with its transition. Every change releases the pictures loaded on demand, so
// after 200 changes the resident size must stay within 5 MB of where it was after the first
// ten. Each repetition runs in a fresh process (forked before any GL exists), so one
// repetition's leftovers never count in the next.
// Counters, in KiB: VmRSS after the warm-up, half-way and at the end, its growth, VmHWM (peak)
// and the C heap's growth; sprites alive in the renderer after the warm-up and at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_game.hpp"
#include "game/app/game.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {
namespace fs = std::filesystem;

double status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
  }
  return 0;
}

// Bytes in use on the C heap (as opposed to pages the process merely holds).
double heap_kib() {
  return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

// Sprites the renderer holds (ids are handed out in order).
double live_sprites(const px::gfx::renderer& r) {
  int n = 0;
  for (int id = 0; id < 20000; ++id) n += r.sprite_exists(id) ? 1 : 0;
  return n;
}

// Runs frames until the screen is `target` and no transition is left.
bool settle(px::game& g, int target) {
  for (int i = 0; i < 600; ++i) {
    g.step();
    if (g.w().current_screen() == target && !g.w().first<px::swap_room>()) return true;
  }
  return false;
}

enum counter {
  rss_warm,
  rss_half,
  rss_end,
  hwm,
  heap_growth,
  sprites_warm,
  sprites_end,
  counter_count
};
using counters = std::array<double, counter_count>;

// One repetition, in the child: false with a reason when the game could not run it.
bool run_changes(int changes, const fs::path& data, counters& out, std::string& error) {
  px::set_log_quiet(true);
  px::options o;
  o.headless = true;
  px::bench::age_gate_answered(data);
  o.data_dir = data.string();
  o.asset_report_frames = -1;
  px::game g(o);
  if (!g.init(error)) return false;
  auto& c = g.context();
  c.gs.setting["lang"] = "en";
  c.gs.setting["pixt_intro"] = 0;
  c.gs.current_mod = "en";
  c.settings().save();
  if (!settle(g, px::rm_menu)) {
    error = "the game never reached the menu";
    return false;
  }
  // Pictures (not stories) of the catalogue, opened in turn.
  std::vector<std::string> pictures;
  for (const auto& name : px::alive_col_list()) {
    if (!px::is_story(name)) pictures.push_back(name);
  }
  double heap_warm = 0;
  std::size_t next_picture = 0;
  for (int i = 0; i < changes; ++i) {
    // From the menu: a picture, the story preview or the parents' gate; then back.
    int target = px::rm_menu;
    if (i % 2 == 0) {
      const int kind = (i / 2) % 4;
      if (kind == 1) {
        target = px::rm_scenarios_preview;
      } else if (kind == 3) {
        target = px::rm_parental;
      } else {
        target = px::rm_coloring;
      }
    }
    if (target == px::rm_coloring) {
      if (!c.open_scene(pictures[next_picture++ % pictures.size()], error)) return false;
    } else if (target == px::rm_scenarios_preview) {
      if (!c.open_scene("sc_dogs", error)) return false;
    } else {
      px::room_goto_ext(c, target, i % 3 == 0 ? 1 : 0, 1);
    }
    if (!settle(g, target)) {
      error = "screen " + std::to_string(target) + " never settled";
      return false;
    }
    if (i == 9) {
      out[rss_warm] = status_kib("VmRSS");
      heap_warm = heap_kib();
      out[sprites_warm] = live_sprites(c.gfx());
    }
    if (i == changes / 2) out[rss_half] = status_kib("VmRSS");
  }
  out[rss_end] = status_kib("VmRSS");
  out[hwm] = status_kib("VmHWM");
  out[heap_growth] = heap_kib() - heap_warm;
  out[sprites_end] = live_sprites(c.gfx());
  return true;
}

void BM_screen_changes(benchmark::State& state) {
  const int changes = static_cast<int>(state.range(0));
  counters got{};
  for (auto _ : state) {
    const fs::path data =
        fs::temp_directory_path() / ("pixters-bench-changes-" + std::to_string(::getpid()));
    fs::remove_all(data);
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipe_fd[0]);
      counters out{};
      std::string error;
      const bool ok = run_changes(changes, data, out, error);
      const std::string message = ok ? std::string() : error;
      (void)!write(pipe_fd[1], out.data(), sizeof out);
      (void)!write(pipe_fd[1], message.data(), message.size());
      close(pipe_fd[1]);
      _exit(ok ? 0 : 1);
    }
    close(pipe_fd[1]);
    std::string bytes;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;) bytes.append(buf, n);
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(data);
    if (bytes.size() < sizeof got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string why =
          bytes.size() > sizeof got ? bytes.substr(sizeof got) : std::string("the child failed");
      state.SkipWithError(why.c_str());
      break;
    }
    std::memcpy(got.data(), bytes.data(), sizeof got);
  }
  state.counters["rss_kib_warm"] = got[rss_warm];
  state.counters["rss_kib_half"] = got[rss_half];
  state.counters["rss_kib_end"] = got[rss_end];
  state.counters["rss_growth_kib"] = got[rss_end] - got[rss_warm];
  state.counters["hwm_kib"] = got[hwm];
  state.counters["heap_growth_kib"] = got[heap_growth];
  state.counters["sprites_live_warm"] = got[sprites_warm];
  state.counters["sprites_live_end"] = got[sprites_end];
}
BENCHMARK(BM_screen_changes)
    ->Arg(200)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
