#pragma once
// The per-region tables of a colourable picture: which regions exist, which have counted
// toward progress, and the colours they are drawn with.
#include <array>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/content/catalogue.hpp"
#include "game/coloring/region_discovery.hpp"

namespace px {

struct region_tables {
  std::array<std::uint8_t, region_count> prest_slots{};
  std::array<std::uint8_t, region_count> scene_hit_t{};
  int scene_col_cnt = 0;
  int scene_hit_cnt = 0;
  std::vector<int> scene_tap_hist;
  std::array<std::uint32_t, region_count> colors{};
  std::array<float, 3 * region_count> col_tar{};  // red, green, blue of region N at 3N..3N+2
  std::array<float, region_count> col_mix{};

  // Fresh tables for a discovery: nothing counted, every region uncoloured and drawn as art.
  void reset(const region_discovery& d);
  // Takes a save map's colours ("0".."199" -> colour integer). Colours of absent regions are
  // kept so the next save writes them back; a value that is no colour integer is ignored.
  void apply_saved(const nlohmann::json& map);
  // col_tar of region n from a colour integer (each byte / 255).
  void set_target(int n, std::uint32_t colour);
  bool complete() const { return scene_hit_cnt >= scene_col_cnt; }
  // Every region's colour under its number: the full save map.
  nlohmann::json save_map() const;
  // Each region's full colour (each byte / 255), for the save picture.
  std::array<float, 3 * region_count> full_colours() const;
};

// The colour stored under a save-map value, or nothing when it is no colour integer.
std::optional<std::uint32_t> saved_colour(const nlohmann::json& value);

}  // namespace px
