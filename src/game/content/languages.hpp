#pragma once
// The game's 22 languages in the order of its tables and of the language screen's data, with
// each language's own name as its speakers write it. Shared by the game and the asset tool.
#include <array>
#include <cstddef>

namespace px {

struct language_def {
  const char* code;
  const char* own_name;
};

inline constexpr std::size_t language_count = 22;

inline constexpr std::array<language_def, language_count> game_languages{{
    {"ru", "Русский"},  {"en", "English"},  {"ar", "العربية"},     {"de", "Deutsch"},
    {"es", "Español"},  {"fa", "فارسی"},    {"fr", "Français"},   {"he", "עברית"},
    {"hi", "हिन्दी"},     {"id", "Bahasa Indonesia"}, {"it", "Italiano"}, {"ja", "日本語"},
    {"ko", "한국어"},   {"nl", "Nederlands"}, {"pl", "Polski"},     {"pt", "Português"},
    {"ro", "Română"},   {"th", "ไทย"},      {"tr", "Türkçe"},     {"uk", "Українська"},
    {"vi", "Tiếng Việt"}, {"zh", "中文"},
}};

}  // namespace px
