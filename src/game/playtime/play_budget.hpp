#pragma once
// The day's play time: frames played on one calendar day and the frames the parents' sum has
// added, kept in "play_time.json". Pure bookkeeping; the clock entity feeds it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace px {

// Minutes count in frames at the game's 60 frames a second.
inline constexpr long long frames_per_minute = 60 * 60;

struct play_budget {
  std::string day;         // "YYYY-MM-DD", local time, that the counts belong to
  long long played = 0;    // frames of play on that day
  long long extra = 0;     // frames a grown-up added by solving the sum

  // A day other than the one counted starts again from nothing.
  void begin_day(const std::string& today);
  long long allowed(long long limit) const { return limit + extra; }
  bool used_up(long long limit) const { return limit > 0 && played >= allowed(limit); }
  // Another full limit from now on.
  void grant() { extra = played; }

  nlohmann::json to_json() const;
  // Null for a map that is not one of ours (wrong types, negative counts).
  static std::optional<play_budget> from_json(const nlohmann::json& j);
};

// Today's date in local time, "YYYY-MM-DD".
std::string local_day();

}  // namespace px
