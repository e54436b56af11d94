// The whole road from stored values and messages into a running game: a stored settings
// value (through the file, or set while running) followed by opening a picture, or an `async`
// message, into one headless game kept for the whole run. Nothing may crash or stop the game.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/game.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/settings.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/platform/json_depth.hpp"

namespace {
px::game* the_game() {
  // Never freed: the fuzzer exits without tearing the game down.
  static px::game* g = [] {
    px::set_log_quiet(true);
    px::options o;
    o.headless = true;
    o.window_w = 64;
    o.window_h = 36;
    o.seed = 1;
    o.asset_report_frames = -1;
    o.data_dir =
        (std::filesystem::temp_directory_path() / ("fuzz-game-" + std::to_string(::getpid())))
            .string();
    auto* made = new px::game(std::move(o));
    std::string error;
    if (!made->init(error)) {
      px::set_log_quiet(false);
      px::log_line("fuzz: the game does not start: " + error);
      std::abort();
    }
    for (int i = 0; i < 10; ++i) made->step();
    return made;
  }();
  return g;
}

const char* const keys[] = {"pixters", "completed",  "alive_new",  "scenarios",
                            "colors",  "pixt_intro", "last_scene", "music",
                            "sound",   "lang",       "run"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  px::game& g = *the_game();
  auto& c = g.context();
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  nlohmann::json value = px::json_depth_within(text) ? nlohmann::json::parse(text, nullptr, false)
                                                     : nlohmann::json(text);
  if (value.is_discarded()) value = text;

  const auto& scenes = c.gs.alive_col;
  const std::string scene = scenes[data[1] % scenes.size()];
  const std::string key = keys[data[2] % std::size(keys)];
  const int mode = data[0] % 3;
  if (mode == 2) {
    g.w().post_async(value.is_object() ? value : nlohmann::json{{"id", value}});
    for (int i = 0; i < 3; ++i) g.step();
    return 0;
  }
  auto& slot = c.gs.setting[key];
  if (key == "colors") {
    if (!slot.is_array()) slot = nlohmann::json::array();
    while (slot.size() < 21) slot.push_back("1");
    slot[data[1] % 21] = value;
  } else if (key == "pixters" || key == "completed" || key == "alive_new" || key == "scenarios") {
    if (!slot.is_object()) slot = nlohmann::json::object();
    slot[scene] = value;
  } else {
    slot = value;
  }
  if (mode == 0) {
    // Through the file and its repair, as at the next start.
    c.settings().save();
    px::get_setting(c);
  }
  std::string error;
  if (!c.open_scene(scene, error)) return 0;
  for (int i = 0; i < 45; ++i) g.step();
  double wx = 0, wy = 0;
  g.input().mapping().to_window(380, 350, wx, wy);
  g.input().push({px::input_event::kind::touch_down, 0, wx, wy});
  for (int i = 0; i < 3; ++i) g.step();
  g.input().push({px::input_event::kind::touch_up, 0, wx, wy});
  for (int i = 0; i < 70; ++i) g.step();
  return 0;
}
