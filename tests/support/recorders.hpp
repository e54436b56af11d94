#pragma once
// Stand-ins for the voice and effect players that only write down what was asked for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/game_context.hpp"

namespace px::test {

// Each line as "<line> <priority>".
struct recorded_voices final : voice_player {
  void play(const std::string& line, int priority, callback) override {
    lines.push_back(line + " " + std::to_string(priority));
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::vector<std::string> lines;
};

struct recorded_effects final : effect_player {
  sound::sound_handle play(std::string_view name, const effect_options&) override {
    names.emplace_back(name);
    return {};
  }
  std::vector<std::string> names;
};

}  // namespace px::test
