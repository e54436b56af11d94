#pragma once
// Where the desktop keeps a user's files, and the paper its printers use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace px {

// The desktop's pictures folder: what `xdg-user-dir PICTURES` answers (an absolute folder
// other than the home folder itself, which is its answer when none is set), else ~/Pictures
// (HOME, else the account's home). Empty when there is no home folder either.
std::filesystem::path pictures_folder();

// When a file was last written, in seconds since 1970 (UTC); 0 when that cannot be told.
std::int64_t file_written_at(const std::filesystem::path& file);
// Seconds since 1970 (UTC) now.
std::int64_t now_seconds();
// The day of a moment in the local time zone, "2027-01-02".
std::string local_day(std::int64_t seconds);

// A sheet of paper in PostScript points (1/72 inch).
struct paper_size {
  std::string name;  // "A4" or "Letter"
  double width = 0, height = 0;
};
paper_size a4_paper();
paper_size letter_paper();

// The paper of the locale's LC_PAPER category (LC_ALL, LC_PAPER, LANG): its own paper
// dimensions where that locale is installed, else what its country uses.
paper_size locale_paper();
// Letter for the countries that use it (the US, Canada, Mexico, the Philippines and several of
// Latin America), A4 for the rest; `locale` is a name like "en_US.UTF-8".
paper_size paper_for_locale_name(std::string_view locale);
// The nearer of A4 and Letter to a sheet of width x height millimetres.
paper_size paper_for_millimetres(int width, int height);

}  // namespace px
