/*
 * Builds the gallery's list of pictures from the names in alive_col: one entry for a single
 * picture, one per page for a story. The save map is read while listing, to set the coloured flag
 * and time, and again when an entry's render function runs, so the image shows the colours saved
 * by then. gallery_sources joins the lists of its sources and puts them in order.
 */
#include "game/gallery/catalogue_pictures.hpp"

#include <algorithm>

#include "game/coloring/finished_picture.hpp"
#include "game/coloring/region_tables.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/save_paths.hpp"

namespace px {

namespace {
bool any_colour(const nlohmann::json& map) {
  for (const auto& [key, value] : map.items()) {
    const auto colour = saved_colour(value);
    if (colour && *colour != uncoloured) return true;
  }
  return false;
}
}  // namespace

std::vector<gallery_picture> gallery_sources::pictures(game_context& c) const {
  std::vector<gallery_picture> all;
  for (auto* s : list_) s->list(c, all);
  // Coloured pictures come first, the latest leading. Two uncoloured ones compare equal, so the
  // stable sort keeps them in their sources' order: times 5, none, 9 become 9, 5, none.
  std::stable_sort(all.begin(), all.end(), [](const gallery_picture& a, const gallery_picture& b) {
    if (a.coloured != b.coloured) return a.coloured;
    return a.coloured && a.coloured_at > b.coloured_at;
  });
  return all;
}

gallery_picture skeleton_picture(std::string id, std::string name, std::string skeleton,
                                 std::string map_name, std::int64_t coloured_at,
                                 bool in_save_area) {
  gallery_picture p;
  p.id = std::move(id);
  p.name = std::move(name);
  p.coloured_at = coloured_at;
  // The strings are moved into the closure because it runs after the listing has ended.
  p.render = [skeleton = std::move(skeleton), map_name = std::move(map_name), in_save_area](
                 game_context& c, bool blank, double scale, gfx::rgba_image& out,
                 std::string& error) {
    std::optional<nlohmann::json> map;
    if (!blank && c.saves().keeps_maps()) map = c.saves().load_map(map_name);
    finished_picture_request req;
    req.skeleton = skeleton;
    req.in_save_area = in_save_area;
    // Points into the local map, which therefore has to live until the rendering returns. Null
    // when blank is asked for or no map was loaded.
    req.colours = map ? &*map : nullptr;
    req.scale = scale;
    finished_picture pic;
    if (!render_finished_picture(c, req, pic, error)) return false;
    out = std::move(pic.image);
    return true;
  };
  return p;
}

void catalogue_pictures::list(game_context& c, std::vector<gallery_picture>& out) {
  for (const auto& name : c.gs.alive_col) {
    // The family's own pictures on the menu's list have a source of their own.
    if (!safe_file_part(name) || is_own_picture(name)) continue;
    // Without the key no save map can be read: every picture counts as uncoloured.
    const auto file = c.saves().map_file(name);
    std::optional<nlohmann::json> map;
    if (c.saves().keeps_maps()) map = c.saves().load(file);
    const bool has_colour = map && map->is_object() && any_colour(*map);
    const std::int64_t when = has_colour ? c.saves().written_at(file) : 0;
    if (!is_story(name)) {
      out.push_back(skeleton_picture(name, name, "scenes/" + name + ".json", name, when));
      out.back().coloured = has_colour;
      continue;
    }
    // One map holds every page of a story: a page counts as coloured when one of its own
    // regions has a colour.
    const int pages = scenarios_get_count(name);
    for (int i = 0; i < pages; ++i) {
      const std::string page = name + "_" + std::to_string(i);
      const std::string skeleton = "scenarios/" + name + "/" + page + ".json";
      // has_colour is tested first because it also guarantees that map holds a value to
      // dereference.
      const bool page_coloured = has_colour && coloured_regions(c, skeleton, *map) > 0;
      // Ids count pages from 0 and names from 1: page 0 of story "a" is "a_0", named "a-page-1".
      // The map name stays the story's, and coloured pages share its file's time.
      out.push_back(skeleton_picture(page, name + "-page-" + std::to_string(i + 1), skeleton,
                                     name, page_coloured ? when : 0));
      out.back().coloured = page_coloured;
    }
  }
}

}  // namespace px
