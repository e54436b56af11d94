// Resident memory over many screen changes. Every change releases the pictures loaded on
// demand (two 1440 x 800 backgrounds here), so the resident size after 200 changes must stay
// where it was after the first few. Counters: VmRSS after the warm-up and at the end, its
// growth, and VmHWM (peak), in KiB; the C heap's growth; sprites alive in the renderer.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/game.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/image.hpp"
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

fs::path make_assets(const fs::path& root) {
  fs::create_directories(root / "background");
  fs::copy_file(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json", root / "config.json",
                fs::copy_options::overwrite_existing);
  std::string error;
  for (const char* name : {"menu_bg.png", "scenarios_bg.png"}) {
    auto img = px::gfx::make_image(1440, 800, 0x30A040, 255);
    px::gfx::save_png((root / "background" / name).string(), img, error);
  }
  return root;
}

// Sprites the renderer holds (ids are handed out in order).
double live_sprites(const px::gfx::renderer& r) {
  int n = 0;
  for (int id = 0; id < 20000; ++id) n += r.sprite_exists(id) ? 1 : 0;
  return n;
}

// Runs frames until the screen is `target` and no transition is left.
void settle(px::game& g, int target) {
  for (int i = 0; i < 600; ++i) {
    g.step();
    if (g.w().current_screen() == target && !g.w().first<px::swap_room>()) return;
  }
}

void BM_screen_changes(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("pixters-bench-" + std::to_string(::getpid()));
  px::set_log_quiet(true);
  px::options o;
  o.headless = true;
  o.assets_dir = make_assets(dir / "assets").string();
  o.data_dir = (dir / "data").string();
  o.asset_report_frames = -1;
  for (auto _ : state) {
    px::game g(o);
    std::string error;
    if (!g.init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto& c = g.context();
    c.gs.setting["lang"] = "en";
    c.gs.setting["pixt_intro"] = 0;
    c.settings().save();
    c.gs.current_mod = "en";
    settle(g, px::rm_menu);
    const int screens[] = {px::rm_scenarios_preview, px::rm_menu, px::rm_parental, px::rm_menu};
    double warm = 0, heap_warm = 0;
    const int changes = static_cast<int>(state.range(0));
    for (int i = 0; i < changes; ++i) {
      const int target = screens[i % 4];
      px::room_goto_ext(c, target, i % 2, 1);
      settle(g, target);
      if (i == 9) {
        warm = status_kib("VmRSS");
        heap_warm = heap_kib();
        state.counters["sprites_live_warm"] = live_sprites(c.gfx());
      }
      if (i == changes / 2) state.counters["rss_kib_half"] = status_kib("VmRSS");
    }
    const double end = status_kib("VmRSS");
    state.counters["rss_kib_warm"] = warm;
    state.counters["rss_kib_end"] = end;
    state.counters["rss_growth_kib"] = end - warm;
    state.counters["heap_growth_kib"] = heap_kib() - heap_warm;
    state.counters["hwm_kib"] = status_kib("VmHWM");
    state.counters["sprites_live_end"] = live_sprites(c.gfx());
    state.counters["sprites_cached"] = static_cast<double>(c.gs.sprites.size());
    state.counters["load_res"] = static_cast<double>(c.gs.load_res.size());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_screen_changes)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
