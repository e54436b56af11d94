#include "game/core/settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/save_paths.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace {
using json = nlohmann::json;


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
  auto loaded = c.saves().load(c.saves().paths().settings(), &why);
  if (!loaded && why != "no file" && c.saves().usable())
    log_line("settings: " + why + "; starting from defaults");
  json m = loaded ? *loaded : json::object();

  // The family's presets start the child's own settings (a first run); from then on the
  // parents' area changes them and setting.json holds.
  const parents_config& p = c.parents;
  ensure(m, "music", p.flag("music") ? 1 : 0, &json::is_number);
  ensure(m, "sound", p.flag("sound") ? 1 : 0, &json::is_number);
  ensure(m, "lang", p.given("language") ? p.text("language") : "XX", &json::is_string);
  if (!safe_file_part(m["lang"].get<std::string>())) {
    log_line("settings: unusable language code; choosing again");
    m["lang"] = "XX";
  }
  ensure(m, "run", 0, &json::is_number);
  ensure(m, "last_scene", 0, &json::is_number);
  ensure(m, "pixt_intro", 1, &json::is_number);
  ensure(m, "colors", json::array(), &json::is_array);

  json& colors = m["colors"];
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (colors[i].is_string()) continue;
    log_line("settings: \"colors." + std::to_string(i) + "\" has the wrong type; using \"1\"");
    colors[i] = "1";
  }
  while (colors.size() < gs.draw_colors.size()) colors.push_back("1");

  json& pixters = ensure_map(m, "pixters");
  json& completed = ensure_map(m, "completed");
  json& scenarios = ensure_map(m, "scenarios");
  // Scenes new to an existing table are new to the player; on a first launch nothing is.
  const bool had_alive_new = m.contains("alive_new") && m["alive_new"].is_object();
  json& alive_new = ensure_map(m, "alive_new");
  const int new_value = had_alive_new ? 1 : 0;

  // An entry of the wrong kind (text, null, map) would reach a scene as garbage.
  auto repair = [](json& table, const char* key, int fallback) {
    for (auto& [name, v] : table.items()) {
      if (v.is_number() || v.is_boolean()) continue;
      log_line(std::string("settings: \"") + key + "." + name + "\" has the wrong type; using " +
               std::to_string(fallback));
      v = fallback;
    }
  };
  repair(pixters, "pixters", 1);
  repair(completed, "completed", 0);
  repair(scenarios, "scenarios", 0);
  repair(alive_new, "alive_new", 0);

  for (const auto& name : gs.alive_col) {
    if (is_story(name)) {
      if (!scenarios.contains(name)) scenarios[name] = 0;
    } else if (!pixters.contains(name)) {
      pixters[name] = 1;
    }
    if (!alive_new.contains(name)) alive_new[name] = new_value;
    if (!completed.contains(name)) completed[name] = 0;
  }

  gs.music = settings_int(m["music"]);
  gs.sound = settings_int(m["sound"]);
  gs.current_mod = m["lang"].get<std::string>();

  // The first load of a launch counts it; the repeat pass of start-up takes the stored count.
  if (c.setting_loads++ == 0) {
    gs.run_count = std::max(0, std::min(settings_int(m["run"]), std::numeric_limits<int>::max() - 1)) + 1;
    m["run"] = gs.run_count;
  } else {
    gs.run_count = settings_int(m["run"]);
  }
  gs.scene_n = settings_int(m["last_scene"]);
  // The menu indexes the catalogue with it; a stale index must not reach there.
  if (gs.scene_n < 0 || static_cast<std::size_t>(gs.scene_n) >= gs.alive_col.size()) {
    if (!gs.alive_col.empty()) log_line("settings: \"last_scene\" out of range; using 0");
    gs.scene_n = 0;
  }
  gs.scenarios_n = 0;

  // Start-up loads twice; the repeat pass finds the file as the first one left it.
  const bool changed = !loaded || m != *loaded;
  gs.setting = std::move(m);
  if (changed) save_setting(c);
}

void set_setting(game_context& c) {
  c.gs.setting["music"] = c.gs.music;
  c.gs.setting["sound"] = c.gs.sound;
  c.gs.setting["lang"] = c.gs.current_mod;
  save_setting(c);
}


bool save_setting(game_context& c) { return c.settings().save(); }

}  // namespace px
