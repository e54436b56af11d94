/*
 * Turns each of the family's own pictures into a gallery entry, reading its save map to tell
 * whether it is coloured, and derives a plain export name from its file name.
 */
#include "game/gallery/own_gallery_pictures.hpp"

#include <filesystem>

#include "game/coloring/finished_picture.hpp"
#include "game/coloring/region_tables.hpp"
#include "game/core/game_context.hpp"
#include "game/gallery/catalogue_pictures.hpp"
#include "game/own/own_pictures.hpp"

namespace px {

std::string own_export_name(const own_picture& p) {
  constexpr std::size_t longest = 40;
  std::string out;
  for (const char ch : std::filesystem::path(p.source).stem().string()) {
    // The limit counts bytes of the result, not of the source name.
    if (out.size() >= longest) break;
    // Only ASCII passes, so the bytes of accented letters are dropped. Blanks and dashes in a row
    // become one dash: "My  dog - 2.png" gives "My-dog-2".
    const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= '0' && ch <= '9') || ch == '_';
    if (keep)
      out += ch;
    else if ((ch == ' ' || ch == '-') && !out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "my-picture" : out;
}

void own_gallery_pictures::list(game_context& c, std::vector<gallery_picture>& out) {
  if (!c.provides<own_pictures>()) return;
  for (const own_picture& p : c.find<own_pictures>().list()) {
    std::optional<nlohmann::json> map;
    if (c.saves().keeps_maps()) map = c.saves().load_map(p.name);
    const std::string skeleton = own_pictures::skeleton_path(p);
    // Without a readable map, or with one that colours no region, the picture counts as uncoloured
    // and gets time 0.
    const bool coloured = map && map->is_object() && coloured_regions(c, skeleton, *map, true) > 0;
    out.push_back(skeleton_picture(p.name, own_export_name(p), skeleton, p.name,
                                   coloured ? c.saves().written_at(c.saves().map_file(p.name)) : 0, true));
    // skeleton_picture() takes no such flag, so it is set on the entry just added.
    out.back().coloured = coloured;
  }
}

}  // namespace px
