/*
 * Draws a coloured picture off screen into an image, and counts coloured regions with or without
 * drawing. render_finished_picture loads the skeleton, holds its start pose, tints the slots with
 * identification colours, and draws them to a surface through a shader that receives the real
 * colours as an array; the surface is then read back. coloured_regions takes the slot names
 * straight from the JSON but uses the same discovery and tables, so both count by one rule.
 */
#include "game/coloring/finished_picture.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/coloring/coloring_assets.hpp"
#include "game/coloring/region_discovery.hpp"
#include "game/coloring/region_tables.hpp"
#include "game/core/game_context.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/skeleton/skeleton_json.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
// Without a save area there is no own picture to read.
fs::path skeleton_file(const game_context& c, const std::string& skeleton, bool in_save_area) {
  if (!in_save_area) return fs::path(c.assets_dir) / skeleton;
  // Both callers test for the empty path; joining an empty data_dir would instead give a path
  // relative to the working directory.
  return c.data_dir.empty() ? fs::path() : fs::path(c.data_dir) / skeleton;
}

int count_coloured(const region_discovery& d, const region_tables& t) {
  int n = 0;
  for (int r = 0; r < region_count; ++r) {
    // A saved colour for a region the picture does not have adds nothing to the count.
    if (d.prest_slots[static_cast<std::size_t>(r)] && t.colors[static_cast<std::size_t>(r)] != uncoloured)
      ++n;
  }
  return n;
}

int present_regions(const region_discovery& d) {
  int n = 0;
  for (auto p : d.prest_slots) n += p ? 1 : 0;
  return n;
}

// Deletes the picture's own sprite and grain when the render is done.
struct owned_sprites {
  gfx::renderer& r;
  int skeleton = -1, grid = -1, surface = -1;
  bool own_grid = false;
  // Runs on every return, so the error paths need no clean-up of their own; an index still at -1
  // was never made and is skipped.
  ~owned_sprites() {
    if (surface >= 0) r.surface_free(surface);
    if (skeleton >= 0) r.sprite_delete(skeleton);
    if (own_grid && grid >= 0) r.sprite_delete(grid);
  }
};
}  // namespace

bool render_finished_picture(game_context& c, const finished_picture_request& request,
                             finished_picture& out, std::string& error) {
  out = {};
  auto& r = c.gfx();
  // Declared before the view, so it is destroyed after it and the skeleton sprite outlives the
  // view that uses it.
  owned_sprites own{r};
  skel::load_error why;
  const fs::path file = skeleton_file(c, request.skeleton, request.in_save_area);
  if (file.empty()) {
    error = request.skeleton + ": no save area";
    return false;
  }
  own.skeleton = skel::load_skeleton_sprite(r, file, why);
  if (own.skeleton < 0) {
    error = why.message();
    return false;
  }
  skel::skeleton_view view;
  if (!view.attach(r, own.skeleton)) {
    error = request.skeleton + ": not a skeleton";
    return false;
  }
  const auto* sprite = skel::skeleton_of(r, own.skeleton);
  const auto& data = *sprite->data();
  auto& inst = view.instance();
  inst.set_animation("start", true);
  // Speed 0 holds the animation still, as the result is a single picture.
  inst.set_speed(0);

  // Regions by slot name, tinted with their identification colours as on the colouring screen.
  auto& pose = inst.pose();
  const region_discovery d = discover_regions(pose.slot_names_sorted());
  for (const auto& s : d.slots)
    pose.set_slot_colour(s.slot, skel::from_colour_integer(identification_colour(s.region) & 0xffffffu));
  region_tables t;
  t.reset(d);
  // Without a colour map the tables stay as reset left them, and the picture comes out blank.
  if (request.colours) t.apply_saved(*request.colours);
  out.regions = present_regions(d);
  out.coloured = count_coloured(d, t);

  // A zero or negative scale counts as 1.
  const double k = request.scale > 0 ? request.scale : 1;
  // Rounded to whole pixels, 801 units at scale 0.5 give 400.5 and so 401; the lower bound keeps a
  // tiny picture from having no pixels.
  const int width = std::max(1, static_cast<int>(std::lround(data.width * k)));
  const int height = std::max(1, static_cast<int>(std::lround(data.height * k)));
  own.surface = r.surface_create(width, height);
  if (own.surface < 0) {
    error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  own.grid = load_grid_texture(c, own.own_grid);

  const int shader = r.shader("shd_paint_snapshot");
  r.push_target(own.surface);
  r.clear(gfx::c_white, 1);
  // The renderer is shared, so its blend mode is kept here and put back after the draw.
  const auto old_blend = r.blend();
  r.set_blend(gfx::blend_mode::separate_alpha);
  if (shader >= 0) {
    r.shader_set(shader);
    const auto full = t.full_colours();
    r.set_uniform_f_array("v_colors", full);
    // A negative index means the shader has no such uniform, and setting it is skipped.
    if (const int u = r.uniform(shader, "i_fade_idx"); u >= 0) r.set_uniform_i(u, 255);
    // The whole picture, not the colouring screen's window.
    const float rect[4] = {-1e6f, -1e6f, 1e6f, 1e6f};
    if (const int u = r.uniform(shader, "v_rect"); u >= 0) r.set_uniform_f(u, rect);
    // Like the rectangle, far larger than the picture, so that it cuts nothing off.
    const float radius[1] = {1e6f};
    if (const int u = r.uniform(shader, "f_radius"); u >= 0) r.set_uniform_f(u, radius);
    r.set_sampler("s_grid", own.grid, 0, true);
  }
  // Skeleton y points up: its top edge (y + height) goes to the picture's top row.
  const double at_x = -data.x * k, at_y = (data.y + data.height) * k;
  view.draw(r, 0, at_x, at_y, k, k, 0, gfx::c_white, 1);
  // Queued drawing must go out while the shader and the target are still set.
  r.flush();
  if (shader >= 0) r.shader_reset();
  r.pop_target();
  r.set_blend(old_blend);
  view.detach();
  // An empty image counts as a failure too, even if the read itself reports success.
  if (!r.surface_read(own.surface, 0, 0, width, height, out.image) || out.image.empty()) {
    error = "cannot read the picture back";
    return false;
  }
  return true;
}

int coloured_regions(game_context& c, const std::string& skeleton, const nlohmann::json& colours,
                     bool in_save_area) {
  const fs::path file = skeleton_file(c, skeleton, in_save_area);
  // -1 keeps "cannot be read" apart from 0, a picture with nothing coloured yet.
  if (file.empty()) return -1;
  // An own picture's skeleton lies in the save area, a catalogue picture's in the asset tree.
  const auto text = in_save_area ? c.saves().read(file, read_cap::skeleton)
                                 : read_bounded(file, read_cap::skeleton);  // not the save area
  if (!text) return -1;
  const auto parsed = skel::parse_skeleton_json(text.bytes, nullptr, file.string());
  if (!parsed) return -1;
  std::vector<std::string> names;
  for (const auto& s : parsed.value().slots) names.push_back(s.name);
  // The renderer passes its slot names sorted as well, so discovery sees both lists in the same
  // kind of order.
  std::sort(names.begin(), names.end());
  const region_discovery d = discover_regions(names);
  region_tables t;
  t.reset(d);
  t.apply_saved(colours);
  return count_coloured(d, t);
}

}  // namespace px
