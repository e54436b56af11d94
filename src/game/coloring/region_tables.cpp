/*
 * Keeps the colour and progress state of one picture's regions. reset loads a discovery and clears
 * everything, then apply_saved lays the stored colours on top and counts the regions already
 * coloured; save_map writes the same colours back out. The order matters, because apply_saved adds
 * to the counter and history that reset empties.
 */
#include "game/coloring/region_tables.hpp"

#include <string>

namespace px {

std::optional<std::uint32_t> saved_colour(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  // The negated range test also refuses NaN and runs before the cast to long, which is undefined
  // for values out of range. 12.0 passes, 12.5 does not.
  if (!(v >= 0 && v <= double(uncoloured)) || v != static_cast<double>(static_cast<long>(v)))
    return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

void region_tables::reset(const region_discovery& d) {
  prest_slots = d.prest_slots;
  scene_col_cnt = d.col_cnt;
  // 1 marks a present region that has not counted yet; counting it clears the entry.
  scene_hit_t = prest_slots;
  scene_hit_cnt = 0;
  scene_tap_hist.clear();
  colors.fill(uncoloured);
  col_tar.fill(1.0f);
  col_mix.fill(0.0f);
}

void region_tables::set_target(int n, std::uint32_t colour) {
  const auto i = static_cast<std::size_t>(3 * n);
  col_tar[i] = static_cast<float>(colour & 0xff) / 255.0f;
  col_tar[i + 1] = static_cast<float>((colour >> 8) & 0xff) / 255.0f;
  col_tar[i + 2] = static_cast<float>((colour >> 16) & 0xff) / 255.0f;
}

void region_tables::apply_saved(const nlohmann::json& map) {
  for (int n = 0; n < region_count; ++n) {
    const auto i = static_cast<std::size_t>(n);
    std::uint32_t colour = uncoloured;
    if (map.is_object()) {
      auto it = map.find(std::to_string(n));
      if (it != map.end()) colour = saved_colour(*it).value_or(uncoloured);
    }
    colors[i] = colour;
    if (colour != uncoloured && prest_slots[i]) {
      ++scene_hit_cnt;
      scene_hit_t[i] = 0;
      scene_tap_hist.push_back(n);
      col_mix[i] = 1;
    }
    // An uncoloured region gets 1.0 in all three channels, the value reset gave it.
    set_target(n, colour);
  }
}

nlohmann::json region_tables::save_map() const {
  nlohmann::json m = nlohmann::json::object();
  for (int n = 0; n < region_count; ++n) m[std::to_string(n)] = colors[static_cast<std::size_t>(n)];
  return m;
}

std::array<float, 3 * region_count> region_tables::full_colours() const {
  // A scratch table lets set_target do the conversion without touching this object's own col_tar.
  region_tables t;
  for (int n = 0; n < region_count; ++n) t.set_target(n, colors[static_cast<std::size_t>(n)]);
  return t.col_tar;
}

}  // namespace px
