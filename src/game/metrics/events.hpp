#pragma once
// Every analytics event goes through send_event / send_event_1st: a name and up to six items,
// sent as nested JSON ({"a":{"b":"c"}}) through the analytics SDK.
#include <cmath>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

class game_context;

// One item of an event, already as text: texts as they are, numbers whole in decimal,
// comparisons as 1 or 0.
struct event_item {
  std::string text;
  event_item(std::string s) : text(std::move(s)) {}
  event_item(std::string_view s) : text(s) {}
  event_item(const char* s) : text(s ? s : "") {}
  event_item(bool b) : text(b ? "1" : "0") {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  event_item(T v) : text(std::to_string(v)) {}
  template <std::floating_point T>
  event_item(T v) : text(std::to_string(static_cast<long long>(std::trunc(v)))) {}
};

inline constexpr std::size_t max_event_items = 6;

// The parameter text for the items: none for no items, {"a":""} for one, {"a":"b"} for two,
// {"a":{"b":"c"}} for three and so on. Texts go in unescaped, as the reports have always been.
std::optional<std::string> event_params(const std::vector<event_item>& items);

// Sends at once; nothing with no name or more than six items.
void send_event(game_context& c, std::string_view name, std::vector<event_item> items = {});
// During the first run (run_count at most 1) also sends "first" with the name in front of the
// items, before the event itself.
void send_event_1st(game_context& c, std::string_view name, std::vector<event_item> items = {});

// The name the current scene is reported under: "intro"/"gallery" on the pixters screen (or on
// the way to it), "<story>_<page>" on a story page being coloured, else the scene name.
std::string scene_metric_name(const game_context& c);

}  // namespace px
