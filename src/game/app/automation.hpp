#pragma once
// Runs an automation script against the game, frame by frame. Positions in the script are
// layout units; they reach the game as window pixels through the same input queue as a finger.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/script.hpp"

namespace px {

class game;

// The value at a dotted path ("entities.paint_scene.0.scene_hit_cnt"); null when absent.
const nlohmann::json* json_at_path(const nlohmann::json& root, const std::string& path);

class automation {
 public:
  enum class status { run_frame, done, failed };

  automation(game& g, script s);
  // Runs commands that need no frame, up to the next one that does.
  status before_frame();
  // Counts the frame that just ran.
  void after_frame();
  const std::string& error() const { return error_; }

 private:
  status fail(const script_command& cmd, const std::string& reason);
  bool run_instant(const script_command& cmd, std::string& reason);
  void touch(int kind, int index, double lx, double ly);

  game& game_;
  script script_;
  std::size_t next_ = 0;
  long long wait_frames_ = 0;
  // tap: the release still to come after the held frames.
  bool tap_release_pending_ = false;
  // until-screen
  std::string until_screen_;
  long long until_left_ = 0;
  int until_line_ = 0;
  std::string error_;
};

}  // namespace px
