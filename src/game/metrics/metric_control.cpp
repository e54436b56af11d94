/*
 * Turns the callbacks of one long-lived entity into metric events and into numbers kept in the
 * metrics file. on_create resets the run's counters and arms two timers, which on_timer arms again
 * at each firing. Screen start and end report as a pair: start sets scene_name and zeroes
 * room_time, on_step counts frames, and end reads both, so start has to come first. rm_swap is
 * skipped at both ends, and the heartbeat reports the room it leads to instead.
 */
#include "game/metrics/metric_control.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_ini.hpp"

namespace px {

namespace {
// The screens whose reports carry the scene.
bool scene_screen(int screen) {
  return screen == rm_coloring || screen == rm_scenarios_preview || screen == rm_scenarios ||
         screen == rm_pixters;
}

// run_time rises by one at each minute timer, so this is whole minutes since the run began: 0
// until the first 3600 frames have passed.
long long minutes(const game_context& c) { return static_cast<long long>(c.gs.run_time); }

// "metric.ini", through the save area.
long metric_read(const game_context& c, const std::string& section, const std::string& key) {
  return ini_read(c.saves(), c.saves().paths().metrics(), section, key, 0);
}
void metric_write(const game_context& c, const std::string& section, const std::string& key, long value) {
  ini_write(c.saves(), c.saves().paths().metrics(), {{section, key, value}});
}
}  // namespace

void metric_control::on_create() {
  persistent = true;
  visible = false;
  auto& c = ctx(*this);
  c.gs.run_time = 0;
  // play_time goes on from the stored total of earlier runs, while run_time starts again at zero.
  c.gs.play_time = static_cast<double>(metric_read(c, "main", "play_time"));
  arm(tm_heartbeat, heartbeat_frames);
  arm(tm_minute, minute_frames);
  send_event(c, "session_numb", {c.gs.run_count});
  send_event(c, "new_session");
  scene_name.clear();
  room_time = 0;
  room_count = 0;
  temp_argument = -1;
}

void metric_control::on_timer(int n) {
  auto& c = ctx(*this);
  if (n == tm_heartbeat) {
    arm(tm_heartbeat, heartbeat_frames);
    send_event_1st(c, "session");
    int screen = w().current_screen();
    if (screen == rm_swap) screen = c.gs.next_room;
    const std::string name = screen_reported_name(screen);
    if (screen == rm_coloring || screen == rm_scenarios || screen == rm_pixters)
      send_event_1st(c, "10_counter", {name, scene_metric_name(c)});
    else
      send_event_1st(c, "10_counter", {name});
  } else if (n == tm_minute) {
    arm(tm_minute, minute_frames);
    c.gs.run_time += 1;
    c.gs.play_time += 1;
    // Stored at every minute, so a run that is killed loses only the minute it was in.
    metric_write(c, "main", "play_time", static_cast<long>(c.gs.play_time));
  }
}

void metric_control::on_screen_start() {
  auto& c = ctx(*this);
  const int screen = w().current_screen();
  if (screen == rm_swap) return;
  room_time = 0;
  scene_name = scene_metric_name(c);
  const std::string name = screen_reported_name(screen);
  // An absent key reads as 0, so a screen's first visit gets past this test and the stored 1 stops
  // it on later visits and runs.
  if (metric_read(c, "discovered", name) != 1) {
    metric_write(c, "discovered", name, 1);
    send_event_1st(c, "discovered", {name});
  }
  const long long m = minutes(c);
  if (scene_screen(screen)) {
    send_event_1st(c, "funnel", {name, scene_name, "enter", m});
    send_event_1st(c, "funnel", {name, "enter", scene_name, m});
  } else {
    send_event_1st(c, "funnel", {name, "enter", m});
  }
  const int pre = c.gs.room_pre;
  // An empty flag sends no extra event. That is the case for screens not named below, and for a
  // story page reached from another one while temp_argument is -1.
  std::string flag;
  if (screen == rm_coloring) {
    flag = pre == rm_coloring || pre == rm_scenarios ? "1" : "0";
  } else if (screen == rm_scenarios_preview) {
    flag = pre == rm_coloring ? "1" : "0";
  } else if (screen == rm_scenarios) {
    if (pre == rm_scenarios) {
      if (temp_argument == 0) flag = "1";
      if (temp_argument == 1) flag = "2";
      // Used up here, so the next page change does not report this one's cause again.
      temp_argument = -1;
    } else {
      flag = "0";
    }
  }
  if (!flag.empty()) send_event_1st(c, "funnel", {name, "enter", flag, scene_name, m});
}

void metric_control::on_screen_end() {
  auto& c = ctx(*this);
  const int screen = w().current_screen();
  if (screen == rm_swap) return;
  ++room_count;
  const std::string name = screen_reported_name(screen);
  const long long m = minutes(c);
  // What is left after whole heartbeat lengths: a stay of 1500 frames gives 1500 % 600 = 300.
  const long long frames = room_time % heartbeat_frames;
  if (scene_screen(screen)) {
    send_event_1st(c, "funnel", {name, scene_name, "end", m});
    send_event_1st(c, "funnel", {name, "end", scene_name, m});
    send_event(c, "user_flow", {c.gs.run_count, room_count, scene_name, frames});
  } else {
    send_event_1st(c, "funnel", {name, "end", m});
    send_event(c, "user_flow", {c.gs.run_count, room_count, name, frames});
  }
}

void metric_control::describe(nlohmann::json& out) const {
  out["scene_name"] = scene_name;
  out["room_time"] = room_time;
  out["room_count"] = room_count;
  out["temp_argument"] = temp_argument;
}

}  // namespace px
