#pragma once
// The device's language as a two-letter code ("de", "pt"); "en" when nothing says otherwise.
#include <string>

namespace px {

// forced (from --device-lang) wins; else LC_ALL, LC_MESSAGES, LANG in that order.
std::string device_language(const std::string& forced);

// "de_DE.UTF-8" -> "de", "pt-BR" -> "pt"; "C", "POSIX" or nonsense -> "".
std::string language_of_locale(const std::string& locale);

}  // namespace px
