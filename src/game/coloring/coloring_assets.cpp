/*
 * Provides the skeleton sprite and paper grain for painting and posts failure texts on desktop
 * systems. Both loaders return a sprite index and set owned, which tells the caller whether the
 * sprite is its own to delete.
 */
#include "game/coloring/coloring_assets.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace fs = std::filesystem;


int load_scene_sprite(game_context& c, const std::string& path, const std::string& cache,
                      bool& owned, bool in_save_area) {
  owned = false;
  // The loader logs and shows a failure itself and hands out the shared placeholder.
  const int s = loadSprite(c, path, cache, origin_centre, origin_centre,
                           in_save_area ? sprite_root::save_area : sprite_root::assets);
  // The placeholder is shared, so a caller that deleted it would take it from its other users.
  owned = s != c.gfx().placeholder_sprite();
  return s;
}

int load_grid_texture(game_context& c, bool& owned) {
  // Holds for both outcomes below, the file's sprite and the generated one.
  owned = true;
  std::string why;
  const auto file = fs::path(c.assets_dir) / "sprites" / "spr_grid.png";
  if (fs::exists(file)) {
    const int s = c.gfx().sprite_add(file.string(), 1, 0, 0, why);
    if (s >= 0) return s;
  }
  // Faint grain: near-white texels with a few darker specks, tiling at 64 pixels.
  constexpr int size = 64;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
  // The fixed seed gives the same grain on every run; the unsigned arithmetic wraps by definition.
  std::uint32_t seed = 12345;
  for (int i = 0; i < size * size; ++i) {
    seed = seed * 1103515245u + 12345u;
    // About 6 texels in 100 become 255 - 12 = 243; the rest lose 0 to 3 and stay within 252 to
    // 255.
    const auto v = static_cast<std::uint8_t>(255 - ((seed >> 16) % 100 < 6 ? 12 : (seed >> 20) % 4));
    // Only red, green and blue are written; alpha keeps the 255 of the fill.
    for (int k = 0; k < 3; ++k) rgba[static_cast<std::size_t>(i * 4 + k)] = v;
  }
  return c.gfx().sprite_from_rgba(rgba.data(), size, size, 0, 0);
}

void desktop_message(game_context& c, const std::string& text) {
  if (c.gs.os_type != os_windows && c.gs.os_type != os_linux) return;
  c.notices.post(text);
}

}  // namespace px
