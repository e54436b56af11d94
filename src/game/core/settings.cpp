#include "game/core/settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/coloring/catalogue.hpp"
#include "game/core/game.hpp"
#include "game/core/save_paths.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace {
using json = nlohmann::json;

int as_int(const json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d)) return 0;
    d = std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(d);
  }
  return 0;
}

// A present key of the wrong kind cannot be used; it gets its default like a missing one.
void ensure(json& m, const char* key, const json& fallback, bool (json::*kind)() const noexcept) {
  auto it = m.find(key);
  if (it == m.end()) {
    m[key] = fallback;
  } else if (!((*it).*kind)() && !(kind == &json::is_number && it->is_boolean())) {
    log_line(std::string("settings: \"") + key + "\" has the wrong type; using its default");
    *it = fallback;
  }
}

json& ensure_map(json& m, const char* key) {
  ensure(m, key, json::object(), &json::is_object);
  return m[key];
}
}  // namespace

void get_setting(game_context& c) {
  game_state& gs = c.gs;
  std::string why;
  auto loaded = c.maps.load(c.paths.settings(), &why);
  if (!loaded && why != "no file") log_line("settings: " + why + "; starting from defaults");
  json m = loaded ? std::move(*loaded) : json::object();

  ensure(m, "music", 1, &json::is_number);
  ensure(m, "sound", 1, &json::is_number);
  ensure(m, "lang", "XX", &json::is_string);
  if (!safe_file_part(m["lang"].get<std::string>())) {
    log_line("settings: unusable language code; choosing again");
    m["lang"] = "XX";
  }
  ensure(m, "run", 0, &json::is_number);
  ensure(m, "last_scene", 0, &json::is_number);
  ensure(m, "pixt_intro", 1, &json::is_number);
  ensure(m, "colors", json::array(), &json::is_array);

  json& colors = m["colors"];
  while (colors.size() < gs.draw_colors.size()) colors.push_back("1");

  json& pixters = ensure_map(m, "pixters");
  json& completed = ensure_map(m, "completed");
  json& scenarios = ensure_map(m, "scenarios");
  // Scenes new to an existing table are new to the player; on a first launch nothing is.
  const bool had_alive_new = m.contains("alive_new") && m["alive_new"].is_object();
  json& alive_new = ensure_map(m, "alive_new");
  const int new_value = had_alive_new ? 1 : 0;

  for (const auto& name : gs.alive_col) {
    if (is_story(name)) {
      if (!scenarios.contains(name)) scenarios[name] = 0;
    } else if (!pixters.contains(name)) {
      pixters[name] = 1;
    }
    if (!alive_new.contains(name)) alive_new[name] = new_value;
    if (!completed.contains(name)) completed[name] = 0;
  }

  gs.music = as_int(m["music"]);
  gs.sound = as_int(m["sound"]);
  gs.current_mod = m["lang"].get<std::string>();

  // The first load of a launch counts it; the repeat pass of start-up takes the stored count.
  if (c.setting_loads++ == 0) {
    gs.run_count = std::max(0, std::min(as_int(m["run"]), std::numeric_limits<int>::max() - 1)) + 1;
    m["run"] = gs.run_count;
  } else {
    gs.run_count = as_int(m["run"]);
  }
  gs.scene_n = as_int(m["last_scene"]);
  // The menu indexes the catalogue with it; a stale index must not reach there.
  if (gs.scene_n < 0 || static_cast<std::size_t>(gs.scene_n) >= gs.alive_col.size()) {
    if (!gs.alive_col.empty()) log_line("settings: \"last_scene\" out of range; using 0");
    gs.scene_n = 0;
  }
  gs.scenarios_n = 0;

  gs.setting = std::move(m);
  save_setting(c);
}

void set_setting(game_context& c) {
  c.gs.setting["music"] = c.gs.music;
  c.gs.setting["sound"] = c.gs.sound;
  c.gs.setting["lang"] = c.gs.current_mod;
  save_setting(c);
}

bool setting_true(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  return it->is_number() && it->get<double>() != 0.0;
}

bool save_setting(game_context& c) {
  std::string error;
  if (!c.maps.save(c.paths.settings(), c.gs.setting, error)) {
    log_line("settings: not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace px
