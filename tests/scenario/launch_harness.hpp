#pragma once
// Runs the whole game in-process, headless, frame by frame, with its log captured.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/game.hpp"
#include "game/core/map_storage.hpp"
#include "runtime/entity/log.hpp"

namespace px::test {

// The protected storage the built game uses (its config.json key).
inline map_storage game_store() {
  std::ifstream in(std::string(PIXTERS_BUILD_DIR) + "/assets/config.json");
  return map_storage::from_config(nlohmann::json::parse(in, nullptr, false));
}

class launch {
 public:
  // prepare runs after the game is built and before it starts (fakes go in there).
  explicit launch(const std::filesystem::path& data, const std::string& os = "windows",
                  const std::function<void(game&)>& prepare = {}) {
    sink_ = add_log_sink([this](std::string_view line) { log.emplace_back(line); });
    set_log_quiet(true);
    options o;
    o.headless = true;
    o.data_dir = data.string();
    o.os = os;
    o.asset_report_frames = -1;
    // Timing tests need no pixels; a tiny window keeps software GL fast.
    o.window_w = 64;
    o.window_h = 36;
    g = std::make_unique<game>(std::move(o));
    if (prepare) prepare(*g);
    std::string error;
    ok = g->init(error);
  }
  ~launch() {
    g.reset();
    remove_log_sink(sink_);
  }
  launch(const launch&) = delete;
  launch& operator=(const launch&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i) g->step();
  }
  game_context& c() { return g->context(); }
  std::string screen() const { return g->w().current_screen_name(); }
  int logged(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  template <class T>
  std::size_t count() const {
    return g->w().count<T>();
  }

  std::unique_ptr<game> g;
  std::vector<std::string> log;
  bool ok = false;

 private:
  int sink_ = -1;
};

}  // namespace px::test
