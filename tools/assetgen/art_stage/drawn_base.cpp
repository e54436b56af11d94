/*
 * Produces the shared building blocks of the drawn interface: SVG text for icons, buttons and
 * panels, and finished images for lettering. The SVG helpers only join strings, and nothing
 * becomes pixels until svg() renders a complete document. Some helpers return a fragment that has
 * to be wrapped with doc(), while round_button already returns a whole document. text() goes
 * another way and draws with Pango and cairo directly, since it must measure the words before it
 * can choose their size.
 */
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "drawn.hpp"
#include "svg.hpp"

namespace assetgen::drawn {

// The viewBox equals the pixel size, so one unit in body is one pixel. The body is inserted as it
// is, so any text in it must already be valid XML.
std::string doc(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" + body +
         "</svg>";
}

namespace {
// Two decimals keep the SVG short. snprintf follows the C locale, and SVG numbers need a point, so
// a locale with a decimal comma would break the coordinates.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
}  // namespace

// Returns a fragment centred on the origin, so the caller must move and scale it into place. The
// table is built on the first call and only read afterwards.
std::string icon(const std::string& name) {
  // White shapes with a dark soft edge; each fits -40..40.
  static const std::map<std::string, std::string> icons = {
      {"play", "<path d='M-18,-28 L30,0 L-18,28 Z' stroke-linejoin='round'/>"},
      {"stop", "<rect x='-22' y='-22' width='44' height='44' rx='7'/>"},
      {"pause", "<rect x='-24' y='-26' width='16' height='52' rx='6'/><rect x='8' y='-26' width='16' height='52' rx='6'/>"},
      {"next", "<path d='M-28,-9 L2,-9 L2,-28 L32,0 L2,28 L2,9 L-28,9 Z' stroke-linejoin='round'/>"},
      {"prev", "<path d='M28,-9 L-2,-9 L-2,-28 L-32,0 L-2,28 L-2,9 L28,9 Z' stroke-linejoin='round'/>"},
      {"back", "<path d='M-30,-4 L-6,-28 L-6,-14 C18,-14 32,0 30,26 C22,10 10,6 -6,6 L-6,20 Z' stroke-linejoin='round'/>"},
      {"close", "<path d='M-24,-14 L-14,-24 L0,-10 L14,-24 L24,-14 L10,0 L24,14 L14,24 L0,10 L-14,24 L-24,14 L-10,0 Z' stroke-linejoin='round'/>"},
      {"check", "<path d='M-30,2 L-18,-10 L-6,2 L20,-24 L32,-12 L-6,26 Z' stroke-linejoin='round'/>"},
      {"brush", "<path d='M14,-34 C20,-40 32,-28 26,-22 L-2,8 L-12,-2 Z'/><path d='M-14,0 L-4,10 C-4,24 -20,34 -34,32 C-28,26 -30,14 -24,8 C-22,4 -18,2 -14,0 Z'/>"},
      {"eraser", "<path d='M-30,10 L4,-26 L30,0 L-4,36 L-16,36 Z' stroke-linejoin='round'/><path d='M-30,10 L-16,24' fill='none'/>"},
      {"music", "<path d='M-12,-26 L26,-34 L26,14 A10,9 0 1,1 16,6 L16,-20 L-2,-16 L-2,22 A10,9 0 1,1 -12,14 Z'/>"},
      {"speaker", "<path d='M-30,-10 L-16,-10 L2,-28 L2,28 L-16,10 L-30,10 Z' stroke-linejoin='round'/><path d='M12,-14 Q22,0 12,14 M20,-24 Q36,0 20,24' fill='none' stroke-width='6' stroke-linecap='round'/>"},
      {"globe", "<circle r='30'/><path d='M-30,0 L30,0 M0,-30 C-18,-10 -18,10 0,30 C18,10 18,-10 0,-30 M-24,-16 L24,-16 M-24,16 L24,16' fill='none' stroke-width='4'/>"},
      {"gamepad", "<path d='M-34,-12 C-34,-22 -24,-22 -14,-20 L14,-20 C24,-22 34,-22 34,-12 L36,14 C36,26 24,28 16,16 L-16,16 C-24,28 -36,26 -36,14 Z'/><path d='M-22,-6 L-22,6 M-28,0 L-16,0' fill='none' stroke-width='5' stroke-linecap='round'/><circle cx='18' cy='-4' r='4'/><circle cx='26' cy='4' r='4'/>"},
      {"parents", "<circle cx='-12' cy='-20' r='10'/><circle cx='16' cy='-12' r='8'/><path d='M-28,28 C-28,2 4,2 4,28 Z'/><path d='M4,28 C4,6 30,6 30,28 Z'/>"},
      {"collection", "<path d='M0,-34 L9,-11 L33,-10 L14,5 L21,29 L0,15 L-21,29 L-14,5 L-33,-10 L-9,-11 Z' stroke-linejoin='round'/>"},
      {"download", "<path d='M-10,-30 L10,-30 L10,-4 L24,-4 L0,22 L-24,-4 L-10,-4 Z' stroke-linejoin='round'/><rect x='-26' y='24' width='52' height='8' rx='4'/>"},
      {"nonet", "<path d='M-26,14 C-38,14 -38,-4 -24,-4 C-24,-22 0,-26 6,-12 C16,-20 30,-12 26,0 C38,2 36,14 26,14 Z'/><path d='M-16,-22 L18,24' fill='none' stroke-width='7' stroke-linecap='round'/>"},
      {"gear", "<path d='M25.4,-5.7 L35.6,-5.0 L35.6,5.0 L25.4,5.7 L22.0,13.9 L28.8,21.7 L21.7,28.8 L13.9,22.0 L5.7,25.4 L5.0,35.6 L-5.0,35.6 L-5.7,25.4 L-13.9,22.0 L-21.7,28.8 L-28.8,21.7 L-22.0,13.9 L-25.4,5.7 L-35.6,5.0 L-35.6,-5.0 L-25.4,-5.7 L-22.0,-13.9 L-28.8,-21.7 L-21.7,-28.8 L-13.9,-22.0 L-5.7,-25.4 L-5.0,-35.6 L5.0,-35.6 L5.7,-25.4 L13.9,-22.0 L21.7,-28.8 L28.8,-21.7 L22.0,-13.9 Z' stroke-linejoin='round'/><circle r='11' fill='#2b2d42' fill-opacity='0.8'/>"},
      {"picture", "<rect x='-34' y='-26' width='68' height='52' rx='6'/><path d='M-26,18 L-8,-4 L4,8 L12,0 L26,18 Z' fill='#7fc8f8' stroke-linejoin='round'/><circle cx='14' cy='-12' r='7' fill='#ffd23f'/>"},
      {"save", "<path d='M-10,-34 L10,-34 L10,-10 L24,-10 L0,14 L-24,-10 L-10,-10 Z' stroke-linejoin='round'/><path d='M-32,8 L-32,30 L32,30 L32,8' fill='none' stroke='#ffffff' stroke-width='8' stroke-linecap='round' stroke-linejoin='round'/>"},
      {"save_all", "<rect x='-26' y='-34' width='44' height='34' rx='5' fill='#cfe8fb'/><rect x='-18' y='-26' width='44' height='34' rx='5'/><path d='M-6,10 L6,10 L6,20 L16,20 L0,34 L-16,20 L-6,20 Z' stroke-linejoin='round'/>"},
      {"printer", "<rect x='-20' y='-34' width='40' height='22' rx='3'/><rect x='-34' y='-14' width='68' height='32' rx='7'/><rect x='-20' y='6' width='40' height='28' rx='3'/><path d='M-12,16 L12,16 M-12,25 L6,25' fill='none' stroke-width='3'/><circle cx='24' cy='-4' r='4' fill='#7bd389'/>"},
      {"page", "<path d='M-24,-34 L12,-34 L26,-20 L26,34 L-24,34 Z' stroke-linejoin='round'/><path d='M12,-34 L12,-20 L26,-20' fill='none'/><circle cx='0' cy='6' r='13' fill='none' stroke-width='3'/><path d='M-10,28 C-4,20 4,20 10,28' fill='none' stroke-width='3'/>"},
      {"folder", "<path d='M-34,-24 L-10,-24 L-4,-16 L34,-16 L34,26 L-34,26 Z' stroke-linejoin='round'/><path d='M-20,20 L-6,2 L2,11 L9,4 L20,20 Z' fill='#2b2d42' fill-opacity='0.5' stroke='none'/>"},
      {"retry", "<path d='M22,-16 A28,28 0 1,0 26,12 L14,8 A16,16 0 1,1 10,-10 L0,-2 L30,4 L30,-28 Z'/>"},
  };
  auto it = icons.find(name);
  // An unknown name gives an empty group, so a button with a mistyped icon still renders, just
  // without a picture.
  std::string shapes = it == icons.end() ? "" : it->second;
  // Fill and stroke sit on the group and are inherited. Shapes that set their own, such as the sun
  // in "picture" or the open strokes in "speaker", override them.
  return "<g fill='#ffffff' stroke='" + std::string(ink) + "' stroke-opacity='0.35' stroke-width='3'>" + shapes + "</g>";
}

std::string round_button(int size, const std::string& fill, const std::string& ic) {
  // The 6 pixel margin leaves room for the white ring and the shadow. At size 100 the radius is
  // 44, the ring reaches about 46.3 from the centre and the shadow ends at y = 97. Sizes of 12 or
  // less leave no positive radius.
  double c = size / 2.0, r = size / 2.0 - 6;
  // Icons are drawn for a button of 100, so a button of 150 enlarges them by 1.5.
  double k = size / 100.0;
  // Painted from back to front: shadow, disc, gloss, then the icon, which must come last so the
  // gloss does not pale it.
  return doc(size, size,
             "<circle cx='" + num(c) + "' cy='" + num(c + 3) + "' r='" + num(r) + "' fill='#000000' fill-opacity='0.22'/>"
             "<circle cx='" + num(c) + "' cy='" + num(c) + "' r='" + num(r) + "' fill='" + fill +
             "' stroke='#ffffff' stroke-width='" + num(std::max(3.0, size / 22.0)) + "'/>"
             "<ellipse cx='" + num(c) + "' cy='" + num(c - r * 0.45) + "' rx='" + num(r * 0.62) + "' ry='" +
             num(r * 0.3) + "' fill='#ffffff' fill-opacity='0.28'/>"
             "<g transform='translate(" + num(c) + "," + num(c) + ") scale(" + num(k) + ")'>" + ic + "</g>");
}

// Returns two rectangles without the surrounding document, so that more content can be laid over
// the panel before doc() closes it.
std::string panel(int w, int h, int radius, const std::string& fill, const std::string& edge, int edge_w) {
  // A stroke is centred on its edge, so half its width plus one pixel keeps it inside the canvas.
  // With w = 200, h = 100 and edge_w = 6, e is 4: the panel spans x 4 to 196 and y 4 to 91, and
  // its shadow ends lower, at y = 96.
  double e = edge_w / 2.0 + 1;
  return "<rect x='" + num(e + 2) + "' y='" + num(e + 6) + "' width='" + num(w - 2 * e - 4) + "' height='" +
         num(h - 2 * e - 6) + "' rx='" + std::to_string(radius) + "' fill='#000000' fill-opacity='0.18'/>"
         "<rect x='" + num(e) + "' y='" + num(e) + "' width='" + num(w - 2 * e) + "' height='" + num(h - 2 * e - 5) +
         "' rx='" + std::to_string(radius) + "' fill='" + fill + "' stroke='" + edge + "' stroke-width='" +
         std::to_string(edge_w) + "'/>";
}

rgba_image svg(const std::string& text) { return render_svg_text(text); }

rgba_image text(const std::string& s, int px, const std::string& colour, int max_w, int outline,
                const std::string& outline_colour, int box_w, int box_h) {
  // Expects '#' and six hex digits: "#ff9f1c" gives about 1.0, 0.62 and 0.11. The short form does
  // not work, as "#fff" would be read as 0x000fff, a blue.
  auto parse = [](const std::string& hex, double& r, double& g, double& b) {
    unsigned v = 0;
    std::sscanf(hex.c_str() + 1, "%x", &v);
    r = ((v >> 16) & 255) / 255.0;
    g = ((v >> 8) & 255) / 255.0;
    b = (v & 255) / 255.0;
  };
  // Measure first, shrinking the size until the text fits.
  int size = px;
  int tw = 0, th = 0;
  // This tiny surface only supplies a context to measure with; nothing is drawn on it.
  cairo_surface_ptr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
  cairo_ptr pcr(probe.s);
  PangoLayout* layout = pango_cairo_create_layout(pcr.c);
  PangoFontDescription* fd = nullptr;
  for (;;) {
    // Each pass replaces the description. The last one outlives the loop, because the drawing
    // below needs the size that was settled on.
    if (fd) pango_font_description_free(fd);
    fd = pango_font_description_from_string(("Noto Sans Bold " + std::to_string(size) + "px").c_str());
    // The absolute size is in Pango units and is not affected by the font resolution, so measuring
    // and drawing agree in pixels.
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_layout_set_text(layout, s.c_str(), -1);
    PangoRectangle ink_r, log_r;
    // The logical rectangle is used, not the ink one, so the height comes from the font's line and
    // words with or without descenders are centred alike.
    pango_layout_get_pixel_extents(layout, &ink_r, &log_r);
    tw = log_r.width;
    th = log_r.height;
    // The outline adds to both sides: with max_w 100 and outline 3 the letters may take 94 pixels.
    // At size 8 the loop gives up shrinking, so very long text can still be wider than max_w.
    if (tw + 2 * outline <= max_w || size <= 8) break;
    --size;
  }
  // Without a fixed box the image hugs the text: 80 pixels of text with outline 3 give 80 + 6 + 4
  // = 90. A given box_w plays no part in the fitting above, so text wider than the box is cropped.
  int w = box_w > 0 ? box_w : tw + 2 * outline + 4;
  int h = box_h > 0 ? box_h : th + 2 * outline + 4;
  cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    // The inner block ends this context's life before from_cairo reads the surface.
    cairo_ptr cr(surf.s);
    PangoLayout* lay = pango_cairo_create_layout(cr.c);
    pango_layout_set_font_description(lay, fd);
    pango_layout_set_text(lay, s.c_str(), -1);
    cairo_move_to(cr.c, (w - tw) / 2.0, (h - th) / 2.0);
    // The text becomes a path instead of being shown directly, so the same letter shapes can be
    // both stroked and filled.
    pango_cairo_layout_path(cr.c, lay);
    double r, g, b;
    if (outline > 0) {
      parse(outline_colour, r, g, b);
      cairo_set_source_rgb(cr.c, r, g, b);
      // Half of a stroke falls inside the letter and is covered by the fill, so twice the width
      // leaves the requested outline visible.
      cairo_set_line_width(cr.c, outline * 2.0);
      cairo_set_line_join(cr.c, CAIRO_LINE_JOIN_ROUND);
      // Preserving the path matters: a plain stroke would clear it and the fill would have nothing
      // to paint.
      cairo_stroke_preserve(cr.c);
    }
    parse(colour, r, g, b);
    cairo_set_source_rgb(cr.c, r, g, b);
    cairo_fill(cr.c);
    g_object_unref(lay);
  }
  pango_font_description_free(fd);
  g_object_unref(layout);
  return from_cairo(surf.s);
}

}  // namespace assetgen::drawn
