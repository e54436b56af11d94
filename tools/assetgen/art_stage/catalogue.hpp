#pragma once
// The game's fixed lists as the art stage walks them. The lists are the game's own
// (src/game/content); this only shapes them for the tool.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/content/catalogue.hpp"
#include "game/content/languages.hpp"

namespace assetgen {

// Menu order; names starting "sc_" are stories.
inline const std::vector<std::string>& catalogue() { return px::alive_col_list(); }

inline bool is_story(const std::string& name) { return px::is_story(name); }

struct story_def {
  std::string name;
  int pages;
};
inline const std::vector<story_def>& stories() {
  static const std::vector<story_def> s = [] {
    std::vector<story_def> out;
    for (const auto& name : catalogue())
      if (is_story(name)) out.push_back({name, px::scenarios_get_count(name)});
    return out;
  }();
  return s;
}

// The 36 palette colours as #RRGGBB, palette order (the game keeps red in the low byte).
inline const std::array<std::uint32_t, 36>& palette_rgb() {
  static const std::array<std::uint32_t, 36> p = [] {
    std::array<std::uint32_t, 36> out{};
    const auto& game = px::draw_colors_list();
    for (std::size_t i = 0; i < out.size() && i < game.size(); ++i) {
      const std::uint32_t c = game[i];
      out[i] = ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
    }
    return out;
  }();
  return p;
}

inline const auto& languages() { return px::game_languages; }

constexpr int pixter_types = px::pixter_type_count;

}  // namespace assetgen
