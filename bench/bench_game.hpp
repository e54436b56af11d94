#pragma once
// A headless game for a benchmark, in a save area of its own that goes with it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/app/game.hpp"
#include "game/coloring/paint_scene.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"

namespace px::bench {

// The ad SDK's consent manager of this save area has been given an age: no age gate stands in
// a benchmark's way back to the menu.
inline void age_gate_answered(const std::filesystem::path& data) {
  std::filesystem::create_directories(data);
  std::ofstream(data / "cmp_state.json") << R"({"age_given":true,"asked":true})" << '\n';
}

struct bench_game {
  explicit bench_game(const std::string& name,
                      const std::function<void(options&)>& tweak = {}) {
    set_log_quiet(true);
    data = std::filesystem::temp_directory_path() / ("pixters_bench_" + name);
    std::filesystem::remove_all(data);
    age_gate_answered(data);
    options o;
    o.headless = true;
    o.data_dir = data.string();
    o.asset_report_frames = -1;
    if (tweak) tweak(o);
    g = std::make_unique<game>(std::move(o));
    ok = g->init(error);
  }
  ~bench_game() {
    g.reset();
    std::filesystem::remove_all(data);
  }
  bench_game(const bench_game&) = delete;
  bench_game& operator=(const bench_game&) = delete;

  void frames(int n) {
    for (int i = 0; i < n && ok; ++i) g->step();
  }
  // Opens "fox" on the colouring screen and lets it settle; its scene, or null.
  paint_scene* open_fox(int settle) {
    frames(5);
    ok = ok && g->context().open_scene("fox", error);
    frames(settle);
    scene = ok ? g->w().first<paint_scene>() : nullptr;
    ok = ok && scene != nullptr;
    return scene;
  }

  std::filesystem::path data;
  std::unique_ptr<game> g;
  paint_scene* scene = nullptr;
  bool ok = false;
  std::string error;
};

}  // namespace px::bench
