/*
 * Prepares and draws one thumbnail of a strip: a story, a catalogue picture or an own picture on
 * the menu, or one page of a story. build_menu_entry or build_story_page settles sprite_index,
 * either by loading a file or by rendering a posed skeleton into a new sprite. An own picture that
 * is not selected keeps its request in later_ instead, and ensure_image loads it once on_end_step
 * finds the thumbnail near the view. on_draw crops the sprite to the frame's window and lays the
 * frame and badges over it.
 */
#include "game/menu/menu_mini.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/save_paths.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
namespace {
// The size of a rendered thumbnail, and below it half the size of the window the frame leaves
// open, in room units.
constexpr int image_w = 641, image_h = 360;
constexpr double half_w = 105, half_h = 62;

// "slot_12_a" and "slot12_a" both name region "12".
std::string region_key(std::string name) {
  // Needs a name that begins with "slot", which render_posed checks first. "slot_12_a" loses its
  // first underscore, is cut at the next to "slot12", and gives "12"; a bare "slot" gives an empty
  // key.
  if (name.size() > 4 && name[4] == '_') name.erase(4, 1);
  if (const auto cut = name.find('_'); cut != std::string::npos) name.resize(cut);
  return name.substr(4);
}

bool starts_with(const std::string& s, const char* p) {
  return s.rfind(p, 0) == 0;
}
}  // namespace

// Sorts the stored colour entries: "1" sets free_colour, "0" is passed over, and any other value
// is taken as a pixter's name and its index is held. The entries "0", "1" and a name give
// free_colour and held = {2}.
pixter_colours read_pixter_colours(const game_context& c) {
  pixter_colours out;
  const std::size_t n = draw_colors_list().size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string v = c.settings().colour_entry(i);
    if (v == "1")
      out.free_colour = true;
    else if (v != "0")
      out.held.push_back(i);
  }
  return out;
}

namespace {
// The thumbnail of an own picture: its saved colouring, else the lines the import drew.
sprite_request own_lines(const game_context& c, const std::string& name) {
  // A name the own pictures do not know gives a request with an empty path.
  const auto* p = c.find<own_pictures>().find(name);
  return {p ? own_pictures::thumbnail_path(*p) : std::string(), "spr_own_thumb_" + name,
          sprite_root::save_area};
}

sprite_request own_thumbnail(const game_context& c, const std::string& name, bool& saved) {
  // Tells the caller which of the two files the request means, so that it can fall back to the
  // lines if the saved one cannot be read.
  saved = c.saves().has_picture(name);
  if (saved) return {"save_" + name + ".png", "save_" + name, sprite_root::save_area};
  return own_lines(c, name);
}
}  // namespace

// Only names the files and loads nothing, so menu_pictures and build_menu_entry work from the same
// paths and sprite names.
menu_entry_pictures menu_pictures_of(const game_context& c, const std::string& name) {
  menu_entry_pictures p;
  const std::string type = std::to_string(pixter_get_type(name));
  p.outline = {"pixters/cvetik_" + type + ".png", "spr_pixter_" + type};
  p.colour = {"pixters/cvetik_" + type + "_col.png", "spr_pixter_" + type + "_col"};
  p.saved = c.saves().has_picture(name);
  if (p.saved)
    p.picture = {"save_" + name + ".png", "save_" + name, sprite_root::save_area};
  else
    p.picture = {"previews/spr_preview_" + name + ".png", "spr_preview_" + name};
  return p;
}

bool own_thumbnail_ahead(const game_context& c, int index) {
  const int entries = static_cast<int>(c.gs.alive_col.size());
  if (entries <= 0) return true;
  // Distance round the circle: with 41 entries, scene 0 and index 40, d is 40 and the shorter way
  // is 41 - 40 = 1.
  const int d = std::abs(index - c.gs.scene_n) % entries;
  return std::min(d, entries - d) <= own_thumbnails_ahead;
}

std::vector<sprite_request> menu_pictures(const game_context& c) {
  std::vector<sprite_request> all;
  // Before the menu's first entry the list may not be set yet; the menu sets it to this one.
  const auto& list = c.gs.alive_col.empty() ? alive_col_list() : c.gs.alive_col;
  for (const auto& name : list) {
    if (is_story(name)) {
      all.push_back({"previews/preview_" + name + ".json", "spr_preview_" + name});
      continue;
    }
    if (is_own_picture(name)) {
      bool saved = false;
      // The index comes from the element's address, so name must stay a reference into list; a
      // copy would give a meaningless number.
      const int index = static_cast<int>(&name - list.data());
      if (own_thumbnail_ahead(c, index)) all.push_back(own_thumbnail(c, name, saved));
      continue;
    }
    const auto p = menu_pictures_of(c, name);
    all.insert(all.end(), {p.outline, p.colour, p.picture});
  }
  return all;
}

void menu_mini::on_create() {
  image_xscale = image_yscale = 0.34;
  image_speed = 0;
}

// Fills the thumbnail for one entry of gs.alive_col and returns true when the entry still wants
// help: a story with no coloured page, or a picture without a usable saved colouring (an own one
// must also not be marked completed). An index outside the list throws from at(). colours is
// changed: a held colour claimed here is gone for the next entry.
bool menu_mini::build_menu_entry(int index, pixter_colours& colours) {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  numb = index;
  const std::string& name = c.gs.alive_col.at(static_cast<std::size_t>(index));
  // Must be set before any rendering, because render_image draws the row of brushes only for a
  // story.
  story = is_story(name);
  if (story) {
    const int pages = scenarios_get_count(name);
    const int coloured = c.settings().story_pages(name);
    const int skel = loadSprite(c, "previews/preview_" + name + ".json", "spr_preview_" + name);
    if (skel != r.placeholder_sprite()) {
      const auto map = c.saves().load_map(name);
      sprite_index = render_posed(skel, "menu_idle", map ? &*map : nullptr, coloured, pages);
      // The rendered image is a sprite of its own, so the skeleton can go as soon as it has been
      // drawn.
      unload_sprite(c, skel, "spr_preview_" + name);
    } else {
      sprite_index = generate_preview(skel, coloured, pages);
    }
    return coloured == 0;
  }
  if (is_own_picture(name)) {
    // No pixter hides in a family's own picture, so it has no badge.
    bool saved = false;
    const auto thumb = own_thumbnail(c, name, saved);
    // Only the selected one is read with the menu (the preview shows it); the others as they
    // come near the view, so a hundred of them cost the menu's build nothing.
    if (index != c.gs.scene_n) {
      later_ = thumb;
      has_later_ = true;
      sprite_index = r.placeholder_sprite();
      return c.settings().completed(name) == 0 && !saved;
    }
    sprite_index = loadSprite(c, thumb.path, thumb.name, origin_centre, origin_centre, thumb.root,
                              image_xscale);
    // The placeholder means the saved file did not load. The imported lines are shown instead, and
    // the entry counts as not yet coloured.
    if (saved && sprite_index == r.placeholder_sprite()) {
      saved = false;
      const auto lines = own_lines(c, name);
      sprite_index = loadSprite(c, lines.path, lines.name, origin_centre, origin_centre, lines.root,
                                image_xscale);
    }
    return c.settings().completed(name) == 0 && !saved;
  }
  cv_type = pixter_get_type(name);
  const auto pictures = menu_pictures_of(c, name);
  spr_cv = loadSprite(c, pictures.outline.path, pictures.outline.name, 1, 2);
  spr_cv_col = loadSprite(c, pictures.colour.path, pictures.colour.name, 1, 2);
  bool saved = false;
  if (pictures.saved) {
    sprite_index = loadSprite(c, pictures.picture.path, pictures.picture.name, origin_centre,
                              origin_centre, sprite_root::save_area, image_xscale);
    // A saved colouring that does not load leaves this false, so the catalogue's preview is used
    // and the entry still wants help.
    saved = sprite_index != r.placeholder_sprite();
  }
  // The strip shows a thumbnail small; the preview raises the one it shows (menu_preview).
  if (!saved)
    sprite_index = loadSprite(c, "previews/spr_preview_" + name + ".png", "spr_preview_" + name,
                              origin_centre, origin_centre, sprite_root::assets, image_xscale);
  if (c.settings().pixter(name) == 1) {
    // held keeps indices, so each is looked up again in the settings to find the one that carries
    // this entry's name.
    const auto held = std::find_if(colours.held.begin(), colours.held.end(), [&](std::size_t i) {
      return c.settings().colour_entry(i) == name;
    });
    if (held != colours.held.end()) {
      const auto& palette = c.gs.draw_colors.empty() ? draw_colors_list() : c.gs.draw_colors;
      // An index past the end of the palette leaves cv_col as it was, yet the colour is still used
      // up.
      if (*held < palette.size()) cv_col = palette[*held];
      colours.held.erase(held);
    } else if (colours.free_colour) {
      // 0 makes draw_badge show the grey shape with the question mark instead of a colour.
      cv_col = 0;
    }
  }
  return !saved;
}

// Poses the skeleton, tints its region slots from the saved map and renders the result. A null
// map, a region the map lacks or a value that is not a number leaves the slot's own colour. A
// sprite no skeleton view can attach to is drawn flat through generate_preview.
int menu_mini::render_posed(int skeleton, const char* animation, const nlohmann::json* map,
                            int coloured, int pages) {
  auto& r = ctx(*this).gfx();
  skel::skeleton_view view;
  if (!view.attach(r, skeleton)) return generate_preview(skeleton, coloured, pages);
  view.instance().set_animation(animation);
  if (map && map->is_object()) {
    for (const auto& slot : skel::skeleton_of(r, skeleton)->data()->slots) {
      if (!starts_with(slot.name, "slot")) continue;
      // Slots that differ only in their suffix share a key and so take the same colour.
      const auto it = map->find(region_key(slot.name));
      if (it == map->end() || !it->is_number()) continue;
      view.instance().pose().set_slot_colour(slot.name,
                                             skel::from_colour_integer(it->get<std::uint32_t>()));
    }
  }
  return render_image(
      [&](gfx::renderer& g) { view.draw(g, 0, 320, 181, 1, 1, 0, gfx::c_white, 1); }, coloured,
      pages);
}

void menu_mini::build_story_page(int page, int skeleton, const nlohmann::json* map, int count) {
  numb = page;
  // Set before rendering, so that the page gets no row of brushes.
  on_menu = false;
  // With a count of 2, page 2 is open and page 3 is locked; on_draw then shows the lock instead of
  // the image rendered here.
  sc_lock = page > count ? 1 : 0;
  sprite_index = render_posed(skeleton, ("idle_" + std::to_string(page)).c_str(), map, 0, 0);
}

int menu_mini::generate_preview(int sprite, int coloured, int pages) {
  return render_image(
      [&](gfx::renderer& g) {
        if (g.sprite_exists(sprite))
          g.draw_sprite_ext(sprite, 0, 320, 181, 1, 1, 0, gfx::c_white, 1);
      },
      coloured, pages);
}

// Draws into an off-screen surface, turns that into a sprite and frees the surface. A failure at
// either end gives the placeholder, and the first check returns before the target is pushed, so
// there is nothing to undo.
int menu_mini::render_image(const std::function<void(gfx::renderer&)>& draw, int coloured,
                            int pages) {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  const int surface = r.surface_create(image_w, image_h);
  if (surface < 0) return r.placeholder_sprite();
  r.push_target(surface);
  r.clear(gfx::c_white, 1);
  // Keeps the image opaque wherever the art is translucent.
  r.set_blend(gfx::blend_mode::separate_alpha);
  draw(r);
  if (on_menu && story && pages > 0) {
    const int bg = loadSprite(c, "menu/brush_bg.png", "spr_brush_bg");
    if (coloured > 0 && r.sprite_exists(bg)) r.draw_sprite(bg, 0, 320, 301);
    const int col = resource_sprite(c, "spr_brush_color");
    const int plain = resource_sprite(c, "spr_brush");
    // Spreads the brushes from x 85 to 555: six pages give a spacing of 94. A single page would
    // divide by zero, so it gets 0 and its brush stands at 85.
    const double spacing = pages > 1 ? 470.0 / (pages - 1) : 0;
    for (int i = 0; i < pages; ++i) {
      const double bx = 85 + i * spacing;
      if (i < coloured) {
        // The coloured brush uses the page number as its frame, while the plain one has frame 0
        // for every page.
        if (r.sprite_exists(col)) r.draw_sprite(col, i, bx, 296);
      } else if (r.sprite_exists(plain)) {
        r.draw_sprite(plain, 0, bx, 296);
      }
    }
  }
  r.set_blend(gfx::blend_mode::normal);
  r.pop_target();
  const int s = r.sprite_from_surface(surface, 0, 0, image_w, image_h, 320, 180);
  r.surface_free(surface);
  if (s < 0) return r.placeholder_sprite();
  // Both lists get one element, the name empty, so that their indices stay in step.
  c.gs.load_res.push_back(s);
  c.gs.load_res_name.push_back("");
  return s;
}

// Tests the frame's window of 210 by 124, edges included, whatever the size of the image in it.
bool menu_mini::contains(double px, double py) const {
  return px >= x - half_w && px <= x + half_w && py >= y - half_h && py <= y + half_h;
}

void menu_mini::ensure_image() {
  if (!has_later_) return;
  // Cleared before loading, so the file is asked for once even if it does not load.
  has_later_ = false;
  auto& c = ctx(*this);
  sprite_index = loadSprite(c, later_.path, later_.name, origin_centre, origin_centre, later_.root,
                            image_xscale);
}

void menu_mini::on_end_step() {
  // Without a wrap length the thumbnail neither circles nor reads a deferred image. Otherwise x
  // moves by at most one whole turn a step, towards the range that ends 250 beyond the view's
  // right edge.
  if (wrap_length <= 0) return;
  const auto& gs = ctx(*this).gs;
  const double right = gs.view_x_end + 250;
  if (x > right)
    x -= wrap_length;
  else if (x < right - wrap_length)
    x += wrap_length;
  // A thumbnail left for later is read a little before it scrolls into view, one a frame so
  // that many coming near at once (the menu's first frames) do not stall one frame; one in
  // view is read at once.
  if (!has_later_) return;
  const bool in_view = x > gs.view_x - 125 && x < gs.view_x_end + 125;
  // 750 is three slots: beyond that on either side the image can wait.
  if (!in_view && (x <= gs.view_x - 750 || x >= gs.view_x_end + 750)) return;
  // Shared by all thumbnails, which is how they keep to one early read a frame. The world is part
  // of the mark, so that an equal frame number in another world does not count as the same frame.
  // Reads in view skip the test but set the mark too, which holds back early reads after them in
  // that frame.
  static std::pair<const world*, std::uint64_t> last_read{nullptr, 0};
  const std::pair<const world*, std::uint64_t> now{&w(), w().frame()};
  if (!in_view && last_read == now) return;
  last_read = now;
  ensure_image();
}

void menu_mini::draw_image() const {
  auto& r = ctx(*this).gfx();
  const int s = sprite_index;
  if (!r.sprite_exists(s)) return;
  // Only the frame's window of the image shows.
  const double xo = r.sprite_xorigin(s), yo = r.sprite_yorigin(s);
  const double sx = image_xscale, sy = image_yscale;
  if (sx <= 0 || sy <= 0) return;
  // Turns the window into image pixels around the origin. For a rendered image (641 by 360, origin
  // 320, 180) at 0.34, 105 / 0.34 is about 308.8, so columns 11.2 to 628.8 show; 62 / 0.34 is
  // about 182.4, more than the image has, so its full height shows.
  double left = std::max(0.0, xo - half_w / sx);
  double top = std::max(0.0, yo - half_h / sy);
  const double right = std::min<double>(r.sprite_width(s), xo + half_w / sx);
  const double bottom = std::min<double>(r.sprite_height(s), yo + half_h / sy);
  if (right <= left || bottom <= top) return;
  // The left edge lands at x - (xo - left) * sx, here x - 105, which keeps the origin at x, y
  // however much was cut.
  r.draw_sprite_part_ext(s, 0, left, top, right - left, bottom - top, x - (xo - left) * sx,
                         y - (yo - top) * sy, sx, sy, gfx::c_white, 1);
}

// cv_col chooses the badge: 0 gives the shape under a grey outline with a question mark, a
// positive value tints the shape with that colour, and a negative one draws nothing.
void menu_mini::draw_badge() const {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  const double bx = x + 85, by = y + 58;
  if (cv_col == 0) {
    if (r.sprite_exists(spr_cv_col))
      r.draw_sprite_ext(spr_cv_col, 0, bx, by, 0.5, 0.5, 0, gfx::c_white, 1);
    if (r.sprite_exists(spr_cv)) {
      const int fill = r.shader("shd_obFill");
      if (fill >= 0) {
        r.shader_set(fill);
        r.set_uniform_f("v_fcol", 0.3f, 0.3f, 0.3f);
      }
      r.draw_sprite_ext(spr_cv, 0, bx, by, 0.5, 0.5, 0, gfx::c_white, 1);
      // Reset only if it was set, and before the question mark, which must not be filled grey.
      if (fill >= 0) r.shader_reset();
    }
    const int q = cached_sprite(c, "spr_question_mark");
    if (q >= 0 && r.sprite_exists(q)) {
      // At scale 0.5, h / 4 is half the badge's drawn height: a height of 80 puts the mark at y +
      // 36.
      const double h = r.sprite_exists(spr_cv) ? r.sprite_height(spr_cv) : 0;
      r.draw_sprite_ext(q, 0, bx, y + 56 - h / 4, 0.5, 0.5, 0, gfx::c_white, 1);
    }
  } else if (cv_col > 0) {
    if (r.sprite_exists(spr_cv_col))
      r.draw_sprite_ext(spr_cv_col, 0, bx, by, 0.5, 0.5, 0, static_cast<std::uint32_t>(cv_col), 1);
    if (r.sprite_exists(spr_cv)) r.draw_sprite_ext(spr_cv, 0, bx, by, 0.5, 0.5, 0, gfx::c_white, 1);
  }
}

// Draws from back to front: glow, image or lock, frame, then on the menu the "new" mark and the
// pixter's badge. Thumbnails more than 250 outside the view are skipped.
void menu_mini::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  if (x < c.gs.view_x - 250 || x > c.gs.view_x_end + 250) return;
  const auto draw_cached = [&](const char* name, double dx, double dy) {
    const int s = cached_sprite(c, name);
    if (s >= 0 && r.sprite_exists(s)) r.draw_sprite(s, 0, dx, dy);
  };
  // numb is an entry's index on the menu and a page number on a story's strip, so each is compared
  // with its own selection.
  const int selected = on_menu ? c.gs.scene_n : c.gs.scenarios_n;
  // The glow is a filled halo: under the image it shows only around the frame.
  if (numb == selected && !(!on_menu && sc_lock == 1)) draw_cached("spr_mini_frame_glow", x, y);
  if (!on_menu && sc_lock == 1) {
    r.draw_rectangle(x - half_w, y - half_h, x + half_w, y + half_h, 0x515151, 1);
    draw_cached("spr_col_btn_lock", x, y);
  } else {
    draw_image();
  }
  draw_cached(story || !on_menu ? "spr_mini_frame_sc" : "spr_mini_frame", x, y);
  if (!on_menu) return;
  const auto& list = c.gs.alive_col;
  if (numb >= 0 && static_cast<std::size_t>(numb) < list.size() &&
      c.settings().alive_new(list[static_cast<std::size_t>(numb)]) == 1) {
    const int badge = resource_sprite(c, "spr_new");
    if (r.sprite_exists(badge)) r.draw_sprite(badge, 0, x + 81, y - 48);
  }
  draw_badge();
}

void menu_mini::describe(nlohmann::json& out) const {
  out["numb"] = numb;
  out["story"] = story;
  out["cv_col"] = cv_col;
  out["cv_type"] = cv_type;
  out["sc_lock"] = sc_lock;
  out["image"] = sprite_index;
}

}  // namespace px
