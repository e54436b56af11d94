#include "game/metrics/metric_ini.hpp"

// Narrow text only: keys are ASCII names, values numbers.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // the template bodies, in this one file
#include <SimpleIni.h>

#include <system_error>

#include "game/core/game_context.hpp"
#include "game/core/save_area.hpp"
#include "game/metrics/events.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {

enum class load_result { ok, missing, bad };

load_result load(const save_area& saves, const fs::path& file, CSimpleIniA& ini) {
  if (file.empty()) return load_result::missing;
  // The metrics file holds a few dozen short lines; anything far bigger is not ours.
  const auto f = saves.read(file, read_cap::small_state);
  if (f.missing()) return load_result::missing;
  if (!f) {
    log_once("metric_unreadable:" + file.string(),
             "metric file " + file.filename().string() + " unreadable: " + f.why);
    return load_result::bad;
  }
  return ini.LoadData(f.bytes) < 0 ? load_result::bad : load_result::ok;
}

}  // namespace

long ini_read(const save_area& saves, const fs::path& file, const std::string& section,
              const std::string& key, long fallback) {
  CSimpleIniA ini;
  if (load(saves, file, ini) != load_result::ok) return fallback;
  return ini.GetLongValue(section.c_str(), key.c_str(), fallback);
}

bool ini_write(const save_area& saves, const fs::path& file, const std::vector<ini_value>& values) {
  if (file.empty()) return false;  // no save area: the game said so once at start
  CSimpleIniA ini;
  if (load(saves, file, ini) == load_result::bad) {
    log_line("metric file unreadable, left as it is: " + file.string());
    return false;
  }
  for (const auto& v : values) ini.SetLongValue(v.section.c_str(), v.key.c_str(), v.value);
  std::string bytes;
  std::string error;
  // The write clears what a run killed before its rename left beside the file.
  if (ini.Save(bytes) < 0 || !saves.write(file, bytes, error)) {
    log_line("cannot write " + file.string() + ": " + error);
    return false;
  }
  return true;
}

bool record_finished_coloring(game_context& c, const std::string& metric_name) {
  const auto& saves = c.saves();
  const fs::path file = saves.paths().metrics();
  if (metric_name.empty() || ini_read(saves, file, "colored", metric_name) != 0) return false;
  const long count = ini_read(saves, file, "colored", "col_count") + 1;
  // Unrecorded, the next completion would report a first time again.
  if (!ini_write(saves, file, {{"colored", metric_name, 1}, {"colored", "col_count", count}}))
    return false;
  send_event_1st(c, "other", {"finished_coloring", metric_name, count});
  return true;
}

}  // namespace px
