#pragma once
// The game's fixed lists that the art follows: catalogue order, stories, palette, languages.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Menu order; names starting "sc_" are stories.
inline const std::vector<std::string>& catalogue() {
  static const std::vector<std::string> names = {
      "grasshopper_and_ants", "knight_dragon", "fawn", "sc_dogs", "football", "pool", "clown",
      "caterpillar", "undersea", "boat", "bolid", "conveyor", "firetruck", "tow_truck", "harvester",
      "jetfighter", "lake", "witches", "lemurs_and_crab", "farm", "ants", "space", "piggy_dog",
      "mooses", "scarecrow", "rhino", "seal", "sc_hamster", "pigs", "dogs", "mouse", "raccoon_pilot",
      "easter_rabbit", "jelly_toads", "chicken_choir", "magician_raccoon", "dancing_ducks", "fairies",
      "fox", "squirrels", "balloon"};
  return names;
}

inline bool is_story(const std::string& name) { return name.rfind("sc_", 0) == 0; }

struct story_def {
  const char* name;
  int pages;
};
inline const std::vector<story_def>& stories() {
  static const std::vector<story_def> s = {{"sc_dogs", 5}, {"sc_hamster", 5}};
  return s;
}

// The 36 palette colours as #RRGGBB, palette order.
inline const std::array<std::uint32_t, 36>& palette_rgb() {
  static const std::array<std::uint32_t, 36> p = {
      0x6433BC, 0xC177FF, 0xFF91D4, 0xD61773, 0xF24035, 0xFF9191, 0xFC7C21, 0xFFF200, 0xFAE982,
      0x096101, 0x19B62D, 0x74FB61, 0x6083EA, 0x13BCB9, 0x9CEEFE, 0x8B4331, 0xC69B58, 0xFCF0D2,
      0x1F1F1F, 0x9FA5AD, 0xE5DFEB, 0x66023C, 0x563C5C, 0x9932CC, 0x5E2C04, 0x9B1003, 0xFEC5E5,
      0xD16002, 0xFFD012, 0xFFFD74, 0x4B5320, 0x50C878, 0xB0FC38, 0x2832C2, 0x005A92, 0x72A0C1};
  return p;
}

struct language_def {
  const char* code;
  const char* own_name;  // how its speakers write it
};
inline const std::vector<language_def>& languages() {
  static const std::vector<language_def> l = {
      {"ru", "Русский"}, {"en", "English"}, {"ar", "العربية"}, {"de", "Deutsch"}, {"es", "Español"},
      {"fa", "فارسی"}, {"fr", "Français"}, {"he", "עברית"}, {"hi", "हिन्दी"}, {"id", "Bahasa Indonesia"},
      {"it", "Italiano"}, {"ja", "日本語"}, {"ko", "한국어"}, {"nl", "Nederlands"}, {"pl", "Polski"},
      {"pt", "Português"}, {"ro", "Română"}, {"th", "ไทย"}, {"tr", "Türkçe"}, {"uk", "Українська"},
      {"vi", "Tiếng Việt"}, {"zh", "中文"}};
  return l;
}

constexpr int pixter_types = 6;

}  // namespace assetgen
