/*
 * Keeps the counts of one calendar day and turns them into JSON and back. A change of day clears
 * them, and a stored map is accepted only whole: one missing or wrong field rejects it.
 */
#include "game/playtime/play_budget.hpp"

#include <ctime>

namespace px {

void play_budget::begin_day(const std::string& today) {
  if (day == today) return;
  day = today;
  played = 0;
  extra = 0;
}

nlohmann::json play_budget::to_json() const {
  return {{"day", day}, {"played", played}, {"extra", extra}};
}

std::optional<play_budget> play_budget::from_json(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  const auto day = j.find("day");
  const auto played = j.find("played");
  const auto extra = j.find("extra");
  if (day == j.end() || !day->is_string() || played == j.end() || !played->is_number_integer() ||
      extra == j.end() || !extra->is_number_integer()) {
    return std::nullopt;
  }
  play_budget b;
  b.day = day->get<std::string>();
  b.played = played->get<long long>();
  b.extra = extra->get<long long>();
  // grant() sets extra to the frames played so far, and both are cleared together on a new day, so
  // an extra above played can't come from this bookkeeping.
  if (b.played < 0 || b.extra < 0 || b.extra > b.played) return std::nullopt;
  return b;
}

std::string local_day() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &t);
  return buf;
}

}  // namespace px
