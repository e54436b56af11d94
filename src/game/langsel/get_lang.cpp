#include "game/langsel/get_lang.hpp"

#include <algorithm>
#include <cctype>

#include "game/content/languages.hpp"

namespace px {

std::string get_lang(std::string_view locale) {
  // The language part ends at the region, script, encoding or modifier.
  const auto end = locale.find_first_of("_-.@");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  // Old codes some systems still report.
  if (code == "iw") code = "he";
  if (code == "in") code = "id";
  for (const auto& l : game_languages)
    if (code == l.code) return code;
  return "en";
}

}  // namespace px
