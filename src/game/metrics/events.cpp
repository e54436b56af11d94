/*
 * Builds the parameter text of analytics events and hands it to the events service, if there is
 * one. Both senders end in send_event, which checks the limits and gets the text from
 * event_params. scene_metric_name supplies the name a caller can report for the current scene.
 */
#include "game/metrics/events.hpp"

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "runtime/services/analytics.hpp"

namespace px {

std::optional<std::string> event_params(const std::vector<event_item>& items) {
  if (items.empty()) return std::nullopt;
  if (items.size() == 1) return "{\"" + items[0].text + "\":\"\"}";
  std::string open, close;
  // All items but the last two open one level each: for a, b, c this gives {"a": and one closing
  // brace, around {"b":"c"}.
  for (std::size_t i = 0; i + 2 < items.size(); ++i) {
    open += "{\"" + items[i].text + "\":";
    close += "}";
  }
  const auto& key = items[items.size() - 2].text;
  const auto& value = items.back().text;
  return open + "{\"" + key + "\":\"" + value + "\"}" + close;
}

void send_event(game_context& c, std::string_view name, std::vector<event_item> items) {
  if (name.empty() || items.size() > max_event_items) return;
  if (!c.svc().events) return;
  const auto params = event_params(items);
  if (params)
    c.svc().events->report_event(std::string(name), *params);
  else
    c.svc().events->report_event(std::string(name));
}

void send_event_1st(game_context& c, std::string_view name, std::vector<event_item> items) {
  // The name takes one of the six places, so an event that already has six items is sent without
  // its "first" copy.
  if (c.gs.run_count <= 1 && !name.empty() && items.size() < max_event_items) {
    std::vector<event_item> first;
    first.reserve(items.size() + 1);
    first.emplace_back(name);
    first.insert(first.end(), items.begin(), items.end());
    send_event(c, "first", std::move(first));
  }
  send_event(c, name, std::move(items));
}

std::string scene_metric_name(const game_context& c) {
  const int screen = c.w().current_screen();
  // During the swap screen the target is still in next_room, so the way to the pixters counts as
  // being there.
  const bool to_pixters = screen == rm_pixters || (screen == rm_swap && c.gs.next_room == rm_pixters);
  if (to_pixters) return c.settings().pixt_intro() ? "intro" : "gallery";
  // A family's own picture is reported as "own": never its file or its hash.
  if (is_own_picture(c.gs.scene)) return "own";
  if (screen == rm_scenarios && c.gs.scenarios_play == 0)
    return c.gs.scene + "_" + std::to_string(c.gs.scenarios_n);
  return c.gs.scene;
}

}  // namespace px
