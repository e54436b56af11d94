/*
 * Draws line art from SVG text and turns two of the drawings into worn-looking bitmaps. Both file
 * writers start from render_grey(), which gives one brightness byte per pixel, then go over the
 * pixels to add paper tone, shade and noise before saving. Each writer seeds its own generator
 * with a constant, so it does not depend on earlier calls. They throw std::runtime_error when the
 * drawing does not parse or the file cannot be saved.
 */
#include "line_art_samples.hpp"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "runtime/gfx/image.hpp"

namespace px::test {
namespace {

// Shapes inherit this from the group around them. With no fill, a later shape never hides an
// earlier one: every outline stays visible.
constexpr const char* stroke = R"(fill="none" stroke="#111" stroke-width="6" stroke-linejoin="round" stroke-linecap="round")";

// The viewBox equals the page size, so the body's coordinates are pixels at natural size and scale
// with the page when it is rendered larger.
std::string svg_page(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
         "\">\n<g " + stroke + ">\n" + body + "</g>\n</svg>\n";
}

// Grey, white paper, at w x h.
std::vector<std::uint8_t> render_grey(const std::string& svg, int w, int h) {
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!handle) throw std::runtime_error("sample SVG does not parse");
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  // The drawings have no background of their own and a new surface starts out black, so the paper
  // must be painted before the dark strokes.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The drawing is scaled to fit this box: a 1000 x 1000 page at 2000 x 2000 doubles everything,
  // and its 6-unit strokes become 12 pixels wide.
  const RsvgRectangle vp{0, 0, static_cast<double>(w), static_cast<double>(h)};
  rsvg_handle_render_document(handle, cr, &vp, nullptr);
  cairo_destroy(cr);
  // Cairo may still hold pending drawing; the pixel memory is only good to read after a flush.
  cairo_surface_flush(s);
  std::vector<std::uint8_t> g(static_cast<std::size_t>(w) * h);
  // Rows may be padded, so they are stepped by the stride and not by w * 4. Byte 1 of each four is
  // green, which serves as brightness because ink and paper are both grey.
  const int stride = cairo_image_surface_get_stride(s);
  const std::uint8_t* d = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g[static_cast<std::size_t>(y) * w + x] = d[y * stride + x * 4 + 1];
  cairo_surface_destroy(s);
  g_object_unref(handle);
  return g;
}

}  // namespace

// The ground line starts and ends on the frame, at x = 20 and x = 780, and so parts the page into
// two areas; the sun's rays are loose strokes that enclose nothing.
std::string house_svg() {
  return svg_page(800, 600, R"(<rect x="20" y="20" width="760" height="560" rx="24"/>
<path d="M20 470 C 200 440, 600 500, 780 460"/>
<circle cx="660" cy="110" r="55"/>
<path d="M660 30 V 45 M660 175 V 190 M580 110 H 595 M725 110 H 740 M604 54 L 614 64 M706 156 L 716 166 M716 54 L 706 64 M604 166 L 614 156"/>
<rect x="200" y="270" width="260" height="210"/>
<path d="M180 280 L 330 150 L 480 280 Z"/>
<rect x="300" y="370" width="60" height="110" rx="6"/>
<rect x="225" y="300" width="60" height="55"/>
<path d="M255 300 V 355 M225 327 H 285"/>
<rect x="380" y="300" width="60" height="55"/>
<path d="M410 300 V 355 M380 327 H 440"/>
<rect x="580" y="360" width="36" height="120"/>
<path d="M598 360 C 510 360, 520 250, 598 240 C 680 250, 690 360, 598 360 Z"/>
<path d="M90 150 C 100 120, 150 120, 160 140 C 190 130, 210 170, 180 180 H 95 C 70 180, 70 150, 90 150 Z"/>
)");
}

// The page is square like the scan made from it, so it fills the scan without margins. The tail
// starts at 650,470, the very point where the body's outline turns, which keeps the two joined.
std::string fish_svg() {
  return svg_page(1000, 1000, R"(<rect x="40" y="40" width="920" height="920" rx="30"/>
<path d="M40 780 C 250 740, 700 820, 960 770"/>
<path d="M220 470 C 300 330, 560 320, 650 470 C 560 620, 300 610, 220 470 Z"/>
<path d="M650 470 L 800 370 L 780 470 L 800 570 Z"/>
<path d="M400 345 C 430 290, 500 290, 520 350"/>
<path d="M400 595 C 430 650, 500 650, 520 590"/>
<circle cx="310" cy="440" r="26"/>
<path d="M440 360 C 470 420, 470 520, 440 585"/>
<circle cx="800" cy="200" r="40"/>
<circle cx="700" cy="130" r="28"/>
<path d="M120 960 C 130 880, 100 840, 140 780 M200 960 C 220 900, 180 860, 220 790"/>
<path d="M600 960 C 560 900, 720 880, 740 960"/>
)");
}

std::string flower_svg() {
  return svg_page(800, 600, R"(<rect x="20" y="20" width="760" height="560" rx="20"/>
<path d="M300 460 H 500 L 470 575 H 330 Z"/>
<path d="M290 430 H 510 V 460 H 290 Z"/>
<path d="M400 430 C 395 380, 410 340, 400 290"/>
<path d="M400 380 C 440 350, 490 360, 510 340 C 480 390, 440 395, 400 390"/>
<circle cx="400" cy="200" r="45"/>
<path d="M400 155 C 360 60, 440 60, 400 155"/>
<path d="M445 200 C 540 160, 540 240, 445 200"/>
<path d="M400 245 C 360 340, 440 340, 400 245"/>
<path d="M355 200 C 260 160, 260 240, 355 200"/>
<path d="M432 168 C 490 100, 530 140, 432 168"/>
<path d="M432 232 C 490 300, 530 260, 432 232"/>
<path d="M368 232 C 310 300, 270 260, 368 232"/>
<path d="M368 168 C 310 100, 270 140, 368 168"/>
<path d="M60 120 C 80 90, 130 95, 140 115 C 170 105, 190 140, 160 150 H 70 C 45 150, 45 120, 60 120 Z"/>
)");
}

void write_scanned_page(const std::filesystem::path& file, int side) {
  std::vector<std::uint8_t> g = render_grey(fish_svg(), side, side);
  // One generator feeds the gaps, then the grain, then the dust, so an extra draw in an earlier
  // step changes all that follows.
  std::mt19937 rng(46);
  // Printer and scanner: the lines break in a few places, a little wider than a line.
  const int gaps = 14, gap = side / 200;
  // Each round picks random points until one lands on ink, then whites out a square around it. At
  // side 2000 gap is 10, so the square is 21 pixels wide against a 12-pixel line. Points keep gap
  // pixels away from the edges, which keeps the square inside the page.
  for (int k = 0; k < gaps; ++k) {
    for (int tries = 0; tries < 10000; ++tries) {
      const int x = static_cast<int>(rng() % static_cast<unsigned>(side - 2 * gap)) + gap;
      const int y = static_cast<int>(rng() % static_cast<unsigned>(side - 2 * gap)) + gap;
      // Ink renders as 17 and paper as 255; the lighter edge pixels of a line are passed over too.
      if (g[static_cast<std::size_t>(y) * side + x] > 100) continue;
      for (int dy = -gap; dy <= gap; ++dy)
        for (int dx = -gap; dx <= gap; ++dx) g[static_cast<std::size_t>(y + dy) * side + x + dx] = 255;
      break;
    }
  }
  gfx::rgba_image img = gfx::make_image(side, side, 0, 255);
  std::normal_distribution<double> grain(0, 6);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Grey-white paper, ink not quite black, a faint shadow down the left edge.
      const double v = g[static_cast<std::size_t>(y) * side + x];
      // White 255 becomes 228 and ink 17 becomes about 53. The shadow takes 18 off at x = 0 and,
      // at side 2000, about 7 at x = 80.
      double out = 40 + v * (228 - 40) / 255.0 - 18 * std::exp(-x / (side * 0.04)) + grain(rng);
      // Grain can push a value out of range, and converting such a double to a byte is undefined,
      // so it is clamped first.
      const auto b = static_cast<std::uint8_t>(std::clamp(out, 0.0, 255.0));
      auto* p = img.at(x, y);
      p[0] = b;
      p[1] = b;
      // A little less blue yellows the paper; max() keeps values below 4 from wrapping round to
      // bright ones.
      p[2] = static_cast<std::uint8_t>(std::max(0, b - 4));
    }
  // Dust.
  for (int k = 0; k < 400; ++k) {
    const int x = static_cast<int>(rng() % static_cast<unsigned>(side - 4));
    const int y = static_cast<int>(rng() % static_cast<unsigned>(side - 4));
    // Specks are 2 or 3 pixels square. Their corner stays at least 5 short of the side, so they
    // never cross the edge.
    const int r = 1 + static_cast<int>(rng() % 2);
    for (int dy = 0; dy <= r; ++dy)
      for (int dx = 0; dx <= r; ++dx) {
        auto* p = img.at(x + dx, y + dy);
        p[0] = p[1] = p[2] = 60;
      }
  }
  std::string err;
  if (!gfx::save_png(file.string(), img, err)) throw std::runtime_error(err);
}

void write_photo_jpeg(const std::filesystem::path& file) {
  constexpr int w = 1200, h = 900;
  // The drawing lies a little off-centre on the table, lit from the upper left.
  std::vector<std::uint8_t> g = render_grey(flower_svg(), w, h);
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  guchar* px = gdk_pixbuf_get_pixels(pb);
  const int stride = gdk_pixbuf_get_rowstride(pb);
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Full light falls at 250,180 and fades with distance to about 0.75 in the lower right
      // corner.
      const double light = 1.0 - 0.22 * std::hypot((x - 250.0) / w, (y - 180.0) / h);
      const double v = g[static_cast<std::size_t>(y) * w + x];
      // Light scales paper and ink alike, while noise is added afterwards at the same strength
      // everywhere. One draw serves all three channels, so the noise is grey.
      const double paper = (35 + v * (235 - 35) / 255.0) * light + noise(rng);
      guchar* p = px + y * stride + x * 3;
      p[0] = static_cast<guchar>(std::clamp(paper + 6, 0.0, 255.0));
      p[1] = static_cast<guchar>(std::clamp(paper, 0.0, 255.0));
      p[2] = static_cast<guchar>(std::clamp(paper - 14, 0.0, 255.0));
    }
  GError* err = nullptr;
  const bool ok = gdk_pixbuf_save(pb, file.c_str(), "jpeg", &err, "quality", "82", nullptr);
  g_object_unref(pb);
  if (!ok) {
    // The message is copied before the error that owns it is freed.
    const std::string m = err ? err->message : "?";
    if (err) g_error_free(err);
    throw std::runtime_error("JPEG not written: " + m);
  }
}

}  // namespace px::test
