/*
 * Turns a straight-alpha RGBA picture into PDF bytes held in a string. The pixels are first
 * premultiplied into a Cairo image surface, which then becomes the paint source on a PDF surface
 * whose output callback appends to the caller's string. Cairo may still write while the surface is
 * being finished, so success is known only after that step.
 */
#include "runtime/gfx/pdf_page.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace px::gfx {

namespace {
struct surface_deleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_deleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, surface_deleter>;
using context_ptr = std::unique_ptr<cairo_t, context_deleter>;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo's pixels are premultiplied native-endian ARGB words; ours are straight RGBA bytes.
surface_ptr to_cairo(const rgba_image& img) {
  surface_ptr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(s.get());
  unsigned char* base = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.at(x, y);
      const std::uint32_t a = p[3];
      // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 =
      // 100.
      const auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}
}  // namespace

bool pdf_page(const rgba_image& picture, const pdf_sheet& sheet, std::string& pdf,
              std::string& error) {
  pdf.clear();
  if (picture.empty()) {
    error = "no picture to print";
    return false;
  }
  double w = sheet.width, h = sheet.height;
  // Swaps only when the two orientations differ: 800 by 600 on the default sheet makes it about
  // 842 by 595. A square picture counts as portrait.
  if ((picture.width > picture.height) != (w > h)) std::swap(w, h);
  auto image = to_cairo(picture);
  if (!image) {
    error = "cannot make the page's picture";
    return false;
  }
  {
    surface_ptr page(cairo_pdf_surface_create_for_stream(append, &pdf, w, h));
    if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS) {
      error = cairo_status_to_string(cairo_surface_status(page.get()));
      return false;
    }
    if (!sheet.title.empty())
      cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_TITLE, sheet.title.c_str());
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATOR, "Pixters");
    context_ptr cr(cairo_create(page.get()));
    const double room_w = std::max(1.0, w - 2 * sheet.margin);
    const double room_h = std::max(1.0, h - 2 * sheet.margin);
    // The smaller ratio fits both sides. For 800 by 600 on the turned default sheet the ratios are
    // about 0.962 and 0.872, so 0.872 wins and the picture is about 698 by 523 points.
    const double k = std::min(room_w / picture.width, room_h / picture.height);
    const double dw = picture.width * k, dh = picture.height * k;
    // Translating before scaling keeps the offset in points.
    cairo_translate(cr.get(), (w - dw) / 2, (h - dh) / 2);
    cairo_scale(cr.get(), k, k);
    cairo_set_source_surface(cr.get(), image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
    cairo_show_page(cr.get());
    const cairo_status_t st = cairo_status(cr.get());
    cr.reset();
    // Finishing flushes the remaining output through append, so the surface's status is read
    // afterwards.
    cairo_surface_finish(page.get());
    const cairo_status_t fin = cairo_surface_status(page.get());
    if (st != CAIRO_STATUS_SUCCESS || fin != CAIRO_STATUS_SUCCESS) {
      error = cairo_status_to_string(st != CAIRO_STATUS_SUCCESS ? st : fin);
      pdf.clear();
      return false;
    }
  }
  return true;
}

}  // namespace px::gfx
