// The debug font: printable ASCII rasterised once from the system's monospace face into
// one sprite, drawn cell by cell. Other characters show as '?'.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {
// 95 characters in 16 columns make 6 rows, the last one partly empty.
constexpr int first_char = 32, last_char = 126, columns = 16;
constexpr double font_px = 14;
}  // namespace

bool renderer::impl::ensure_font() {
  if (font_sprite != no_sprite) return true;
  // A failed build is remembered, so later calls return at once instead of trying again each time
  // text is drawn.
  if (font_tried) return false;
  font_tried = true;
  // A throwaway 1 x 1 surface, needed because the sheet cannot be sized before the font has been
  // measured.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* pc = cairo_create(probe);
  cairo_select_font_face(pc, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(pc, font_px);
  cairo_font_extents_t fe;
  cairo_font_extents(pc, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(pc, "M", &te);
  cairo_destroy(pc);
  cairo_surface_destroy(probe);
  // In a monospace face the advance of one letter serves for all. Rounding up keeps cells on whole
  // pixels, and the minimum of 1 avoids an empty sheet.
  const int cw = std::max(1, static_cast<int>(std::ceil(te.x_advance)));
  const int ch = std::max(1, static_cast<int>(std::ceil(fe.ascent + fe.descent)));
  const int count = last_char - first_char + 1;
  const int rows = (count + columns - 1) / columns;
  const int w = cw * columns, h = ch * rows;

  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surf);
    log_once("font", "cannot build the debug font");
    return false;
  }
  cairo_t* cr = cairo_create(surf);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, font_px);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  for (int c = first_char; c <= last_char; ++c) {
    const int i = c - first_char;
    const char text[2] = {static_cast<char>(c), 0};
    // Cairo places text by its baseline, hence the added ascent. 'A' (65) has i = 33, so it lands
    // in column 1, row 2.
    cairo_move_to(cr, (i % columns) * cw, (i / columns) * ch + fe.ascent);
    cairo_show_text(cr, text);
  }
  cairo_destroy(cr);
  // Cairo requires a flush before its pixels are read directly.
  cairo_surface_flush(surf);
  rgba_image img = make_image(w, h);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  // Rows may be padded, so they are stepped by the stride and not by w * 4.
  const int stride = cairo_image_surface_get_stride(surf);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t argb;
      // ARGB32 pixels are native-endian words with alpha in the top byte, so the shift below works
      // in either byte order.
      std::memcpy(&argb, data + y * stride + x * 4, 4);
      std::uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = 255;  // white glyphs, tinted when drawn
      p[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  cairo_surface_destroy(surf);
  font_sprite = make_sprite(img, 1, 0, 0);
  font_cell_w = cw;
  font_cell_h = ch;
  return font_sprite != no_sprite;
}

void renderer::draw_debug_text(double x, double y, const std::string& text,
                               std::uint32_t colour, double alpha, double scale) {
  impl& m = *p_;
  if (!m.ensure_font()) return;
  double cx = x, cy = y;
  const double cw = m.font_cell_w, ch = m.font_cell_h;
  for (char raw : text) {
    if (raw == '\n') {
      cx = x;
      cy += ch * scale;
      continue;
    }
    // Through unsigned char, bytes above 127 stay positive. A UTF-8 character of several bytes
    // shows as one '?' per byte.
    int c = static_cast<unsigned char>(raw);
    if (c < first_char || c > last_char) c = '?';
    // A space has nothing to draw and only moves the pen.
    if (c != ' ') {
      const int i = c - first_char;
      draw_sprite_part_ext(m.font_sprite, 0, (i % columns) * cw, (i / columns) * ch, cw, ch, cx,
                           cy, scale, scale, colour, alpha);
    }
    cx += cw * scale;
  }
}

double renderer::debug_text_width(const std::string& text, double scale) const {
  if (!p_->ensure_font()) return 0;
  std::size_t longest = 0, cur = 0;
  for (char c : text) {
    if (c == '\n') {
      cur = 0;
    } else {
      longest = std::max(longest, ++cur);
    }
  }
  // The longest line decides: "ab\nabcd" with 9-pixel cells at scale 2 is 4 * 9 * 2 = 72 wide.
  return static_cast<double>(longest) * p_->font_cell_w * scale;
}

double renderer::debug_text_height(const std::string& text, double scale) const {
  if (!p_->ensure_font()) return 0;
  // Empty text counts as one line, and a trailing newline adds another.
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  return static_cast<double>(lines) * p_->font_cell_h * scale;
}

}  // namespace px::gfx
