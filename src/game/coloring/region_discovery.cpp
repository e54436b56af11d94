/*
 * Turns a sorted list of slot names into the set of regions a picture has. discover_regions is the
 * entry point: it passes each name through region_of_slot, skips those without a number, and fills
 * the presence table, the slot list and the two debug lists in one pass. The two line functions
 * only format its result.
 */
#include "game/coloring/region_discovery.hpp"

#include <algorithm>
#include <set>

namespace px {
namespace {
constexpr std::string_view prefix = "slot";
constexpr long long number_cap = 1000000000;  // more digits than that is out of range anyway

bool starts_with_slot(std::string_view s) { return s.substr(0, prefix.size()) == prefix; }

std::optional<int> digits_of(std::string_view s) {
  long long n = 0;
  bool any = false;
  for (char ch : s) {
    // Non-digits are skipped rather than ending the number, so "3a4" reads as 34.
    if (ch < '0' || ch > '9') continue;
    any = true;
    // Clamping at each digit keeps a long number from overflowing, and the result fits the int
    // returned below.
    n = std::min(number_cap, n * 10 + (ch - '0'));
  }
  if (!any) return std::nullopt;
  return static_cast<int>(n);
}
}  // namespace

std::string region_slot_name(std::string_view slot) {
  std::string s(slot);
  if (s.size() > 4 && s[4] == '_') s.erase(4, 1);
  return s;
}

std::optional<int> region_of_slot(std::string_view slot) {
  if (!starts_with_slot(slot)) return std::nullopt;
  const std::string name = region_slot_name(slot);
  // The view points into the local name, which must outlive it. "slot_3_a" becomes "slot3_a",
  // leaving "3_a" here and "3" for digits_of.
  std::string_view rest = std::string_view(name).substr(prefix.size());
  return digits_of(rest.substr(0, rest.find('_')));
}

region_discovery discover_regions(const std::vector<std::string>& sorted_names) {
  region_discovery d;
  std::set<int> present;
  int last_reported = -1;
  for (const auto& slot : sorted_names) {
    if (!starts_with_slot(slot)) continue;
    const auto n = region_of_slot(slot);
    if (!n) continue;
    const std::string name = region_slot_name(slot);
    if (name.find('_', prefix.size()) != std::string::npos) {
      d.multi.push_back(name.substr(prefix.size()));
    }
    present.insert(*n);
    // The table holds region_count entries; higher numbers still count in col_cnt and slots.
    if (*n < region_count) d.prest_slots[static_cast<std::size_t>(*n)] = 1;
    d.slots.push_back({slot, *n});
    if (*n >= region_count && *n != last_reported) d.out_of_range.push_back(*n);
    // Set for in-range numbers too, so 200, 5, 200 would report 200 twice.
    last_reported = *n;
  }
  d.col_cnt = static_cast<int>(present.size());
  return d;
}

std::string multislot_line(const region_discovery& d) {
  std::string line = "MULTISLOTS: ";
  for (const auto& m : d.multi) line += m + ", ";
  return line;
}

std::string col_cnt_line(const region_discovery& d) {
  return "COL CNT: " + std::to_string(d.col_cnt);
}

}  // namespace px
