#pragma once
// "metric.ini" and "consent_info": numbers under sections and keys, opened, read or written and
// closed at each use, through the save area. Writes replace the file atomically; a file that
// cannot be parsed is left as it is.
#include <filesystem>
#include <string>
#include <vector>

namespace px {

class game_context;
class save_area;

struct ini_value {
  std::string section;
  std::string key;
  long value = 0;
};

// The number under section/key; `fallback` when the file, the key or a number is missing.
long ini_read(const save_area& saves, const std::filesystem::path& file,
              const std::string& section, const std::string& key, long fallback = 0);
// Sets every value (other content kept) and replaces the file atomically. False when the
// file could not be read as INI or written; the file is then unchanged.
bool ini_write(const save_area& saves, const std::filesystem::path& file,
               const std::vector<ini_value>& values);

// A picture finished under its reported name: the first time for that name, adds 1 to
// "col_count" of section "colored", writes 1 under the name and sends "finished_coloring".
// True when this was the first time.
bool record_finished_coloring(game_context& c, const std::string& metric_name);

}  // namespace px
