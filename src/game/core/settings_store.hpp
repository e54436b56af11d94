#pragma once
// Typed reads and writes of the stored settings map ("setting.json"). The map keeps its file
// format exactly; every read of a stored value comes through here and gives the default for a
// missing or wrong-typed entry, and every change is saved at once.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace px {

class save_area;

class settings_store {
 public:
  settings_store(nlohmann::json& map, const save_area& saves) : map_(&map), saves_(&saves) {}

  // ---- The colouring tables (scene name -> number) ----
  int completed(std::string_view scene) const { return table_int("completed", scene); }
  void set_completed(std::string_view scene, int value) { set_table("completed", scene, value); }
  // "pixters": 1 while the scene's pixter hides, 0 once found.
  int pixter(std::string_view scene) const { return table_int("pixters", scene); }
  void set_pixter(std::string_view scene, int value) { set_table("pixters", scene, value); }
  // "scenarios": pages of a story coloured so far.
  int story_pages(std::string_view story) const { return table_int("scenarios", story); }
  void set_story_pages(std::string_view story, int value) { set_table("scenarios", story, value); }
  int alive_new(std::string_view scene) const { return table_int("alive_new", scene); }
  void set_alive_new(std::string_view scene, int value) { set_table("alive_new", scene, value); }

  // ---- "colors": per palette colour "0" (open), "1" (closed) or the scene holding it ----
  std::string colour_entry(std::size_t i) const;
  std::size_t colour_count() const;
  bool colour_open(std::size_t i) const { return colour_entry(i) == "0"; }
  void set_colour_entry(std::size_t i, const std::string& value);

  // ---- The values at the top of the map ----
  // "pixt_intro": the pixters introduction is still to come (1 on a fresh save).
  bool pixt_intro() const { return flag("pixt_intro"); }
  void set_pixt_intro(int value) { set_number("pixt_intro", value); }
  // "last_scene": the catalogue entry the menu opened last.
  int last_scene() const { return number("last_scene", 0); }
  void set_last_scene(int value) { set_number("last_scene", value); }

  // Any flag or number by its key (the automation's and the tests' reads).
  // A non-zero number or true.
  bool flag(const char* key) const;
  int number(const char* key, int fallback = 0) const;
  void set_number(const char* key, int value);

  // Saves the whole map now; false (logged) when the file could not be written.
  bool save();

  nlohmann::json& map() { return *map_; }
  const nlohmann::json& map() const { return *map_; }

 private:
  int table_int(const char* table, std::string_view key) const;
  void set_table(const char* table, std::string_view key, int value);

  nlohmann::json* map_;
  const save_area* saves_;
};

// A stored number as the game reads it: booleans as 0/1, floats clamped into int, anything
// else 0.
int settings_int(const nlohmann::json& v);

}  // namespace px
