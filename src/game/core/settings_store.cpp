/*
 * Reads and changes the settings map that the store points to but does not own. Reads tolerate a
 * missing or wrong-typed entry and leave the map untouched, while setters create or replace the
 * container they need, put the value in and write the whole map through the save area. The setters
 * ignore the result of save(), so after a failed write the new value stays in memory and goes out
 * with the next save that succeeds.
 */
#include "game/core/settings_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/save_area.hpp"
#include "runtime/entity/log.hpp"

namespace px {
using json = nlohmann::json;

int settings_int(const json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_number_integer()) {
    // Unsigned values are capped before the cast to a signed type, because one above the int64
    // range would turn negative: 18446744073709551615 becomes 2147483647.
    const auto n = v.is_number_unsigned()
                       ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                             v.get<std::uint64_t>(), std::numeric_limits<int>::max()))
                       : v.get<std::int64_t>();
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d)) return 0;
    // Converting a double outside the range of int is undefined, so the clamp must come before the
    // cast. The cast then cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    d = std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(d);
  }
  return 0;
}

int settings_store::table_int(const char* table, std::string_view key) const {
  const auto t = map_->find(table);
  if (t == map_->end() || !t->is_object()) return 0;
  const auto v = t->find(std::string(key));
  return v == t->end() ? 0 : settings_int(*v);
}

void settings_store::set_table(const char* table, std::string_view key, int value) {
  // operator[] adds a missing table as null; the check below turns that, or a value of another
  // kind, into an empty object before the key is set.
  auto& t = (*map_)[table];
  if (!t.is_object()) t = json::object();
  t[std::string(key)] = value;
  save();
}

std::string settings_store::colour_entry(std::size_t i) const {
  const auto c = map_->find("colors");
  if (c == map_->end() || !c->is_array() || i >= c->size()) return {};
  const auto& v = (*c)[i];
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::size_t settings_store::colour_count() const {
  const auto c = map_->find("colors");
  return c == map_->end() || !c->is_array() ? 0 : c->size();
}

void settings_store::set_colour_entry(std::size_t i, const std::string& value) {
  // A list shorter than the index is filled up with "1", the closed state. Setting entry 3 in a
  // list of one adds three entries, then overwrites the last of them.
  auto& c = (*map_)["colors"];
  if (!c.is_array()) c = json::array();
  while (c.size() <= i) c.push_back("1");
  c[i] = value;
  save();
}

bool settings_store::flag(const char* key) const {
  const auto it = map_->find(key);
  if (it == map_->end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  // Compared as a double, not through settings_int, so 0.5 counts as true here although number()
  // would give 0 for it.
  return it->is_number() && it->get<double>() != 0.0;
}

int settings_store::number(const char* key, int fallback) const {
  const auto it = map_->find(key);
  if (it == map_->end() || !(it->is_number() || it->is_boolean())) return fallback;
  return settings_int(*it);
}

void settings_store::set_number(const char* key, int value) {
  (*map_)[key] = value;
  save();
}

bool settings_store::save() {
  // Without a key nothing is written; the storage said so once.
  if (!saves_->keeps_maps()) return false;
  std::string error;
  if (!saves_->save(saves_->paths().settings(), *map_, error)) {
    log_line("settings: not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace px
