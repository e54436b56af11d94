#pragma once
// The device's locale as one of the game's language codes.
#include <string>
#include <string_view>

namespace px {

// "de_DE.UTF-8" -> "de", "pt-BR" -> "pt", "zh_Hans_CN" -> "zh", "iw" -> "he"; a language the
// game does not have ("nb_NO"), "C" or nonsense -> "en".
std::string get_lang(std::string_view locale);

}  // namespace px
