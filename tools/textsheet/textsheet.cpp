// Draws every text picture of every language as the game would (same sizes, styles, widths,
// tints) onto one contact sheet. Usage: textsheet OUT.png
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/lang/loc_table.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/text/text_renderer.hpp"

namespace {

struct rgb {
  double r, g, b;
};

// The tint each picture gets where it is drawn.
rgb tint_of(std::string_view key) {
  if (key == "settings") return {1.0, 0x73 / 255.0, 0};
  if (key == "privacy_policy" || key == "terms_of_use") return {0x26 / 255.0, 0x67 / 255.0, 1.0};
  return {0, 116 / 255.0, 0};
}

// Straight white RGBA to a tinted, premultiplied Cairo surface.
cairo_surface_t* tinted(const px::text::text_image& img, rgb c) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
      double a = p[3] / 255.0;
      auto ch = [a](double v, std::uint8_t src) {
        return std::uint32_t(v * src / 255.0 * a * 255.0 + 0.5);
      };
      row[x] = (std::uint32_t(p[3]) << 24) | (ch(c.r, p[0]) << 16) | (ch(c.g, p[1]) << 8) |
               ch(c.b, p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: textsheet OUT.png\n");
    return 2;
  }
  px::text::text_renderer r;

  // Cells in three lines per language: dialog buttons and heading, the parents' screen, the
  // long message. Each cell is as wide as its row's width, framed to show the limit.
  const std::vector<std::vector<int>> lines = {{0, 1, 2, 5, 9}, {4, 6, 7, 8, 10, 11}, {3}};
  const int label_w = 60, gap = 8, cell_h = 62, panel_pad = 6;
  int panel_w = 0;
  for (const auto& line : lines) {
    int w = 0;
    for (int i : line) w += px::text_picture_rows[i].width + gap;
    panel_w = std::max(panel_w, w);
  }
  panel_w += label_w;
  const int panel_h = int(lines.size()) * (cell_h + gap) + panel_pad;
  const int cols = 2;
  const int rows = int((px::loc_languages.size() + cols - 1) / cols);
  const int sheet_w = cols * (panel_w + 16) + 16, sheet_h = rows * (panel_h + 12) + 16;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet_w, sheet_h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.93, 0.91, 0.86);
  cairo_paint(cr);

  for (std::size_t li = 0; li < px::loc_languages.size(); ++li) {
    std::string_view code = px::loc_languages[li];
    r.set_language(code);
    px::localisation loc;
    px::ums_scr_loc_text(loc, code);
    double px0 = 16 + double(li % cols) * (panel_w + 16);
    double py0 = 16 + double(li / cols) * (panel_h + 12);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, px0, py0, panel_w, panel_h);
    cairo_fill(cr);

    px::text::text_image name = r.render(code, 22, px::text::style_bold, 0);
    cairo_surface_t* ns = tinted(name, {0.1, 0.1, 0.1});
    cairo_set_source_surface(cr, ns, px0 + 8, py0 + 8);
    cairo_paint(cr);
    cairo_surface_destroy(ns);

    for (std::size_t ln = 0; ln < lines.size(); ++ln) {
      double x = px0 + label_w;
      double y = py0 + panel_pad + double(ln) * (cell_h + gap);
      for (int i : lines[ln]) {
        const auto& row = px::text_picture_rows[i];
        std::string t = px::ums_get_loc_text(loc, row.key);
        px::text::text_image img = row.fit
                                       ? r.render_fit(t, row.size, row.style, row.width, row.height)
                                       : r.render(t, row.size, row.style, row.width);
        // The row's limit: its width, and for shrunk rows its height too (dashed).
        double box_h = row.fit ? row.height : cell_h;
        double by = y + (cell_h - box_h) / 2;
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 1);
        if (row.fit) {
          double dash = 3;
          cairo_set_dash(cr, &dash, 1, 0);
        }
        cairo_rectangle(cr, x + 0.5, by + 0.5, row.width - 1, box_h - 1);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Centred on the cell, as the game draws the picture from its centre.
        cairo_surface_t* s = tinted(img, tint_of(row.key));
        cairo_set_source_surface(cr, s, x + (row.width - img.width) / 2,
                                 y + (cell_h - img.height) / 2);
        cairo_paint(cr);
        cairo_surface_destroy(s);
        if (img.unknown_glyphs > 0) std::fprintf(stderr, "%s %s: missing glyphs\n",
                                                 std::string(code).c_str(),
                                                 std::string(row.key).c_str());
        x += row.width + gap;
      }
    }
  }
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(sheet, argv[1]);
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
