/*
 * Renders the art into two PNG sheets for checking by eye. make_contact_sheet lists the SVG files,
 * and worker threads turn each one that exists into a plain tile and a randomly tinted tile. After
 * the threads are joined, a single thread lays the tiles out in a grid and writes the first sheet.
 * The second sheet is assembled from interface pictures read back from ctx.out, so those must be
 * written before this runs.
 */
#include "contact_sheet.hpp"

#include <pango/pangocairo.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include "catalogue.hpp"
#include "outputs.hpp"
#include "pictures.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

constexpr int tile_w = 200, tile_h = 113, gap = 10, label_h = 26;
// A cell holds two tiles side by side with the caption below: 2 * 200 + 3 * 10 = 430 wide and 113
// + 26 + 10 = 149 high.
constexpr int cell_w = 2 * tile_w + 3 * gap, cell_h = tile_h + label_h + gap;
constexpr int columns = 4;

// Here (x, y) is the top left corner of the text, not its baseline, because Pango places a layout
// by its top edge.
void label(cairo_t* cr, const std::string& s, double x, double y, double size, double r, double g, double b) {
  PangoLayout* lay = pango_cairo_create_layout(cr);
  PangoFontDescription* fd = pango_font_description_from_string("Noto Sans Bold");
  pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
  pango_layout_set_font_description(lay, fd);
  pango_layout_set_text(lay, s.c_str(), -1);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, lay);
  // The layout took its own copy of the description, so both can be released here in either order.
  pango_font_description_free(fd);
  g_object_unref(lay);
}

// Reads the region number that follows a four-character prefix: "abcd_12_x" gives 12. The slot
// must have at least four characters or substr throws, so callers test it with is_region_slot
// first. A part without digits gives 0.
int region_of(const std::string& slot) {
  std::string rest = slot.substr(4);
  if (!rest.empty() && rest[0] == '_') rest = rest.substr(1);
  rest = rest.substr(0, rest.find('_'));
  int v = 0;
  for (char c : rest)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

// One picture, uncoloured (coloured = false) or with a random palette colour per region.
rgba_image render_tile(const fs::path& svg_file, bool coloured, unsigned seed) {
  rgba_image none;
  svg_picture pic;
  if (!pic.load(svg_file)) return none;
  // The smaller ratio makes the whole picture fit: 400 x 300 gets min(0.5, 0.377), so height
  // decides and about 24.7 pixels stay free on the left and right.
  double s = std::min(tile_w / pic.width(), tile_h / pic.height());
  cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile_w, tile_h));
  cairo_ptr cr(surf.s);
  cairo_set_source_rgb(cr.c, 1, 1, 1);
  cairo_paint(cr.c);
  double ox = (tile_w - pic.width() * s) / 2, oy = (tile_h - pic.height() * s) / 2;
  // A fixed seed gives the same colours on each run, so two sheets can be compared.
  std::mt19937 rng(seed);
  // Region numbers index this table modulo 200, so regions 5 and 205 would share a colour.
  std::vector<std::uint32_t> colour(200);
  for (auto& c : colour) c = palette_rgb()[rng() % 36];
  std::uint32_t pixter_colour = palette_rgb()[rng() % 36];
  for (const auto& id : pic.groups()) {
    if (id == "bbox") continue;
    group_render g = pic.render_group(id, s, 0);
    if (g.empty()) continue;
    // White means no tint, and the multiplication below is then skipped.
    std::uint32_t tint = 0xffffff;
    if (coloured && is_region_slot(id)) tint = colour[static_cast<std::size_t>(region_of(id) % 200)];
    // The non-line parts of a hidden pixter share one colour, so it shows as a single figure.
    if (coloured && is_hidden_pixter_slot(id) && id.find("line") == std::string::npos) tint = pixter_colour;
    if (tint != 0xffffff)
      for (std::size_t k = 0; k < g.image.px.size(); k += 4) {
        // Multiplying keeps the drawing visible: white becomes the tint, black stays black, and
        // 128 under a tint byte of 128 becomes 64. The fourth byte, alpha, is left alone.
        g.image.px[k] = static_cast<std::uint8_t>(g.image.px[k] * ((tint >> 16) & 255) / 255);
        g.image.px[k + 1] = static_cast<std::uint8_t>(g.image.px[k + 1] * ((tint >> 8) & 255) / 255);
        g.image.px[k + 2] = static_cast<std::uint8_t>(g.image.px[k + 2] * (tint & 255) / 255);
      }
    cairo_surface_ptr part(to_cairo(g.image));
    // Groups are painted in the order pic.groups() gives, so later ones cover earlier ones.
    cairo_set_source_surface(cr.c, part.s, ox + g.left, oy + g.top);
    cairo_paint(cr.c);
  }
  return from_cairo(surf.s);
}

}  // namespace

// Returns false only when writing a PNG fails. Absent pictures do not count as failure, and the
// first sheet may already be on disk when the second one fails.
bool make_contact_sheet(const build_context& ctx, const std::string& file) {
  struct entry {
    std::string name;
    fs::path svg;
  };
  std::vector<entry> entries;
  for (const auto& name : catalogue()) {
    fs::path svg = is_story(name) ? ctx.src / "art" / "scenarios" / name / (name + "_0.svg")
                                  : ctx.src / "art" / "scenes" / (name + ".svg");
    entries.push_back({name, svg});
  }
  entries.push_back({"pixters", ctx.src / "art" / "scenes" / "pixters.svg"});
  // Sized before the threads start and not resized while they run. Each worker writes only the
  // elements whose index it claimed, so no lock is needed.
  std::vector<std::pair<rgba_image, rgba_image>> tiles(entries.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // fetch_add hands each index to exactly one worker, and a worker stops once it draws a number
    // past the end.
    for (std::size_t i; (i = next.fetch_add(1)) < entries.size();) {
      if (!fs::exists(entries[i].svg)) continue;
      tiles[i].first = render_tile(entries[i].svg, false, 0);
      // The seed follows the position in the list (entry 1 gets 7936), so inserting an entry
      // recolours those after it.
      tiles[i].second = render_tile(entries[i].svg, true, static_cast<unsigned>(i * 7919 + 17));
    }
  };
  std::vector<std::thread> pool;
  // At least one worker runs even if ctx.jobs is zero or negative.
  for (int k = 0; k < std::max(1, ctx.jobs); ++k) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  // Rounds up so that a partly filled last row counts: 9 entries give (9 + 3) / 4 = 3 rows.
  int rows = static_cast<int>((entries.size() + columns - 1) / columns);
  int w = columns * cell_w + gap, h = rows * cell_h + gap + 40;
  cairo_surface_ptr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_ptr cr(sheet.s);
  cairo_set_source_rgb(cr.c, 0.93, 0.95, 0.97);
  cairo_paint(cr.c);
  label(cr.c, "Pixters: every picture, as drawn and coloured at random", gap, 8, 20, 0.17, 0.18, 0.26);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entry 5 lands in column 1 of row 1, at x = 440 and y = 189; the first 40 pixels hold the
    // heading.
    double x = gap + static_cast<double>(i % columns) * cell_w, y = 40 + static_cast<double>(i / columns) * cell_h;
    for (int k = 0; k < 2; ++k) {
      const rgba_image& img = k == 0 ? tiles[i].first : tiles[i].second;
      double tx = x + gap / 2.0 + k * (tile_w + gap);
      if (img.width) {
        cairo_surface_ptr t(to_cairo(img));
        cairo_set_source_surface(cr.c, t.s, tx, y);
        cairo_paint(cr.c);
      } else {
        cairo_set_source_rgb(cr.c, 0.8, 0.82, 0.85);
        cairo_rectangle(cr.c, tx, y, tile_w, tile_h);
        cairo_fill(cr.c);
        label(cr.c, "not drawn yet", tx + 50, y + 45, 14, 0.4, 0.42, 0.45);
      }
    }
    label(cr.c, std::to_string(i) + "  " + entries[i].name, x + gap / 2.0, y + tile_h + 2, 15, 0.17, 0.18, 0.26);
  }
  rgba_image out = from_cairo(sheet.s);
  if (!write_png(file, out)) return false;

  // The drawn interface pictures, for the same review (first frame of each).
  std::vector<rgba_image> pics;
  std::vector<std::string> names;
  for (const auto& e : output_table()) {
    // Language pictures are left out here because the next loop adds one for each language.
    if (e.kind != output_kind::picture || !e.draw || e.path.rfind("lang/", 0) == 0) continue;
    rgba_image img;
    if (read_png(ctx.out / e.path, img)) {
      pics.push_back(std::move(img));
      names.push_back(e.path);
    }
  }
  for (const auto& l : languages()) {
    rgba_image img;
    if (read_png(ctx.out / (std::string("lang/") + l.code + "_on.png"), img)) {
      pics.push_back(std::move(img));
      names.push_back(std::string("lang/") + l.code);
    }
  }
  const int box = 190, ucols = 10;
  int urows = static_cast<int>((pics.size() + ucols - 1) / ucols);
  cairo_surface_ptr ui(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ucols * box, urows * (box + 20)));
  cairo_ptr ucr(ui.s);
  cairo_set_source_rgb(ucr.c, 0.82, 0.9, 0.84);
  cairo_paint(ucr.c);
  for (std::size_t i = 0; i < pics.size(); ++i) {
    double x = static_cast<double>(i % ucols) * box, y = static_cast<double>(i / ucols) * (box + 20);
    // Pictures are shrunk to fit but never enlarged: 360 x 90 is scaled by 0.5 to 180 x 45, while
    // a small icon keeps its size.
    double s = std::min(1.0, std::min((box - 10.0) / pics[i].width, (box - 10.0) / pics[i].height));
    cairo_surface_ptr t(to_cairo(pics[i]));
    // Without the save and restore, each picture's shift and scale would add to those of the one
    // before.
    cairo_save(ucr.c);
    cairo_translate(ucr.c, x + (box - pics[i].width * s) / 2, y + (box - pics[i].height * s) / 2);
    cairo_scale(ucr.c, s, s);
    cairo_set_source_surface(ucr.c, t.s, 0, 0);
    cairo_paint(ucr.c);
    cairo_restore(ucr.c);
    // Drops the leading folder. With no slash, find gives npos, npos + 1 wraps to 0 and the whole
    // name stays.
    label(ucr.c, names[i].substr(names[i].find('/') + 1), x + 4, y + box, 11, 0.1, 0.1, 0.1);
  }
  // "sheet.png" becomes "sheet-ui.png", next to the first sheet.
  fs::path ui_file = fs::path(file).replace_extension("").string() + "-ui.png";
  return write_png(ui_file, from_cairo(ui.s));
}

}  // namespace assetgen
