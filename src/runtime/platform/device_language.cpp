#include "runtime/platform/device_language.hpp"

#include <cctype>
#include <cstdlib>

namespace px {

std::string language_of_locale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Two-letter codes only; "C" and "POSIX" are no language.
  if (code.size() != 2) return "";
  return code;
}

std::string device_language(const std::string& forced) {
  if (!forced.empty()) {
    std::string code = language_of_locale(forced);
    return code.empty() ? "en" : code;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // The first variable that is set decides, as setlocale() would.
    std::string code = language_of_locale(value);
    return code.empty() ? "en" : code;
  }
  return "en";
}

}  // namespace px
