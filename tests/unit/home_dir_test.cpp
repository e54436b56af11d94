// Where the save area goes: XDG_DATA_HOME, then HOME, then the account's home from the password
// database; with none of them there is no save area at all (never a shared folder like /tmp).
#include "runtime/platform/home_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace px {
namespace {

TEST(home_dir, the_save_area_comes_from_the_first_usable_home) {
  struct row {
    const char* xdg;
    const char* home;
    std::string account;
    std::string wanted;
  };
  const row rows[] = {
      {"/x/data", "/home/a", "/home/p", "/x/data/pixters"},
      {nullptr, "/home/a", "/home/p", "/home/a/.local/share/pixters"},
      {"relative/data", "/home/a", "", "/home/a/.local/share/pixters"},
      {"", "", "/home/p", "/home/p/.local/share/pixters"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/pixters"},
      {nullptr, "relative", "/home/p", "/home/p/.local/share/pixters"},
      {nullptr, nullptr, "", ""},
      {nullptr, "", "relative", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(default_save_area(r.xdg, r.home, r.account), r.wanted)
        << (r.xdg ? r.xdg : "(unset)") << " " << (r.home ? r.home : "(unset)") << " "
        << r.account;
  }
  // This account has a home (the build runs as someone).
  const std::string mine = account_home_dir();
  EXPECT_TRUE(mine.empty() || mine.front() == '/') << mine;
}

}  // namespace
}  // namespace px
