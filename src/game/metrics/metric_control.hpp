#pragma once
// Session metrics: play time, a heartbeat every 10 seconds, every entry to and exit from a
// screen, and what this device has seen before ("metric.ini"). Lives for the whole run.
#include <string>

#include "runtime/entity/entity.hpp"

namespace px {

class metric_control final : public entity {
 public:
  static constexpr int tm_heartbeat = 0;
  static constexpr int tm_minute = 1;
  static constexpr int heartbeat_frames = 10 * 60;
  static constexpr int minute_frames = 60 * 60;

  const char* type_name() const override { return "metric_control"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override { ++room_time; }
  void on_screen_start() override;
  void on_screen_end() override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  std::string scene_name;
  long long room_time = 0;
  int room_count = 0;
  // How the story page screen is being reached: 0 the next button, 1 the end of a page's
  // animation, -1 otherwise. Set by whoever goes there, just before.
  int temp_argument = -1;
};

}  // namespace px
