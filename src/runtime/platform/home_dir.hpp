#pragma once
// Where the save area goes by default. HOME may be empty or unset (a service, a bare
// environment); then the account's home from the password database is used. A shared
// fallback such as /tmp would let any local user create or link the folder first.
#include <string>

namespace px {

// The home folder of the account running the game, from the password database; "" when it
// has none (or only a relative one).
std::string account_home_dir();

// $XDG_DATA_HOME/pixters, else <home>/.local/share/pixters with home from HOME, else from
// account_home; "" when there is none of them: the game then saves nothing.
std::string default_save_area(const char* xdg_data_home, const char* home,
                              const std::string& account_home);

}  // namespace px
