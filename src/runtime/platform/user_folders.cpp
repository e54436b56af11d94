/*
 * Answers questions about the user's desktop by asking the system on every call and keeping
 * nothing in between. The pictures folder comes from a helper program, with a fallback built on
 * the home folder. The paper choice goes from the environment variables to the installed locale's
 * dimensions, and only then to the country letters in the locale's name.
 */
#include "runtime/platform/user_folders.hpp"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <ctime>

#include <array>
#include <cstdlib>
#include <system_error>

#include "runtime/platform/child_process.hpp"
#include "runtime/platform/home_dir.hpp"

namespace px {
namespace fs = std::filesystem;

fs::path pictures_folder() {
  const char* home_env = std::getenv("HOME");
  const fs::path home = home_env && *home_env && fs::path(home_env).is_absolute()
                            ? fs::path(home_env)
                            : fs::path(account_home_dir());
  const auto answer = run_program({"xdg-user-dir", "PICTURES"}, std::chrono::seconds(3));
  if (answer.result == child_process::outcome::exited && answer.exit_code == 0) {
    std::string line = answer.output.substr(0, answer.output.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    const fs::path dir(line);
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a link to the home folder is
    // caught too. With the error code passed, a folder that does not exist yet gives false instead
    // of throwing, and is still returned.
    const bool is_home = !home.empty() && fs::equivalent(dir, home, ec);
    if (dir.is_absolute() && !is_home) return dir.lexically_normal();
  }
  if (home.empty()) return {};
  return home / "Pictures";
}

std::int64_t file_written_at(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string local_day(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!::localtime_r(&t, &tm)) return {};
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

paper_size a4_paper() { return {"A4", 595.275591, 841.889764}; }  // 210 x 297 mm
paper_size letter_paper() { return {"Letter", 612, 792}; }

paper_size paper_for_millimetres(int width, int height) {
  // Letter is 216 x 279 mm, A4 210 x 297 mm.
  const int to_letter = std::abs(width - 216) + std::abs(height - 279);
  // A 215 x 280 sheet is 1 + 1 = 2 away from Letter and 5 + 17 = 22 from A4, so it is Letter. A
  // tie goes to A4.
  const int to_a4 = std::abs(width - 210) + std::abs(height - 297);
  return to_letter < to_a4 ? letter_paper() : a4_paper();
}

paper_size paper_for_locale_name(std::string_view locale) {
  const auto under = locale.find('_');
  // Two letters must follow the underscore: "en_US" just fits (2 + 3 = 5), "en_U" does not.
  if (under == std::string_view::npos || under + 3 > locale.size()) return a4_paper();
  const std::string_view country = locale.substr(under + 1, 2);
  static constexpr std::array<std::string_view, 14> letter_countries = {
      "US", "CA", "MX", "PH", "CL", "CO", "CR", "DO", "GT", "NI", "PA", "PR", "SV", "VE"};
  for (auto c : letter_countries)
    if (c == country) return letter_paper();
  return a4_paper();
}

paper_size locale_paper() {
  std::string name;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      name = v;
      break;
    }
  }
  if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
    return a4_paper();
  // The installed locale knows its paper exactly (glibc's LC_PAPER); the C library's own
  // locale is not touched, so nothing else in the game changes.
  if (locale_t loc = ::newlocale(LC_PAPER_MASK, name.c_str(), nullptr)) {
    // glibc hands back these two items as integers carried in the pointer, so it is cast and must
    // not be dereferenced.
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(
        ::nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(
        ::nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    ::freelocale(loc);
    if (width > 0 && height > 0) return paper_for_millimetres(width, height);
  }
  return paper_for_locale_name(name);
}

}  // namespace px
