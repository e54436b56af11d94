#include "runtime/text/text_renderer.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/entity/log.hpp"

namespace px::text {

namespace {

struct gobject_unref {
  void operator()(void* p) const { g_object_unref(p); }
};
struct font_desc_free {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct attr_list_unref {
  void operator()(PangoAttrList* p) const { pango_attr_list_unref(p); }
};
struct surface_destroy {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct cairo_destroy_fn {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
};
struct gfree {
  void operator()(char* p) const { g_free(p); }
};

using layout_ptr = std::unique_ptr<PangoLayout, gobject_unref>;

// Glyphs may overhang their logical box (Thai marks, italics, swashes); the picture keeps a
// pixel of air around the ink so edge pixels are never cut.
constexpr int pad = 1;
constexpr double min_fit_size = 4.0;

// Latin, Cyrillic and Vietnamese come from Noto Sans; every other script of the game has its
// own Noto family. The CJK family leads with the language's own glyph forms.
std::string families_for(std::string_view lang) {
  std::string cjk = "Noto Sans CJK JP";
  if (lang == "ko") cjk = "Noto Sans CJK KR";
  if (lang == "zh") cjk = "Noto Sans CJK SC";
  return "Noto Sans,Noto Sans Arabic,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Thai," + cjk +
         ",sans-serif";
}

struct rect {
  int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

struct text_renderer::impl {
  std::unique_ptr<PangoFontMap, gobject_unref> font_map;
  std::unique_ptr<PangoContext, gobject_unref> context;
  std::string families;

  layout_ptr layout(std::string_view text, double size, int style, int width,
                    const std::string& lang) const;
};

bool text_image::has_ink() const {
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 0) return true;
  return false;
}

text_renderer::text_renderer() : impl_(std::make_unique<impl>()) {
  // A map of our own rather than the process-wide default, so its caches are ours to keep.
  impl_->font_map.reset(pango_cairo_font_map_new());
  impl_->context.reset(pango_font_map_create_context(impl_->font_map.get()));
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics keep a text's measured size equal to its drawn size.
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(impl_->context.get(), opts);
  cairo_font_options_destroy(opts);
  set_language("en");
}

text_renderer::~text_renderer() = default;

void text_renderer::set_language(std::string_view code) {
  language_ = std::string(code);
  impl_->families = families_for(code);
}

layout_ptr text_renderer::impl::layout(std::string_view text, double size, int style, int width,
                                       const std::string& lang) const {
  layout_ptr l(pango_layout_new(context.get()));
  // Pango wants valid UTF-8; broken bytes from outside become replacement characters.
  std::unique_ptr<char, gfree> valid(g_utf8_make_valid(text.data(), gssize(text.size())));
  pango_layout_set_text(l.get(), valid.get(), -1);

  std::unique_ptr<PangoFontDescription, font_desc_free> desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), families.c_str());
  pango_font_description_set_absolute_size(desc.get(), std::max(1.0, size) * PANGO_SCALE);
  bool bold = style == style_label || style == style_bold;
  if (style != style_label && style != style_bold && style != style_regular && style != style_link)
    log_once("text_style_" + std::to_string(style),
             "text: unknown style " + std::to_string(style) + ", drawn regular");
  pango_font_description_set_weight(desc.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(l.get(), desc.get());

  std::unique_ptr<PangoAttrList, attr_list_unref> attrs(pango_attr_list_new());
  pango_attr_list_insert(attrs.get(),
                         pango_attr_language_new(pango_language_from_string(lang.c_str())));
  if (style == style_link)
    pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(l.get(), attrs.get());

  pango_layout_set_alignment(l.get(), PANGO_ALIGN_CENTER);
  if (width > 0) {
    // Word breaks first (the script's own rules: Thai by dictionary, CJK between
    // characters); a word longer than the line is broken between characters.
    pango_layout_set_width(l.get(), std::max(1, width - 2 * pad) * PANGO_SCALE);
    pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
  }
  return l;
}

namespace {

// The picture's box in layout pixels: the text's logical box and its ink, with air around,
// never wider than a positive wrap width.
rect picture_rect(PangoLayout* l, int width) {
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(l, &ink, &logical);
  int x0 = logical.x, y0 = logical.y;
  int x1 = logical.x + logical.width, y1 = logical.y + logical.height;
  if (ink.width > 0 && ink.height > 0) {
    x0 = std::min(x0, ink.x);
    y0 = std::min(y0, ink.y);
    x1 = std::max(x1, ink.x + ink.width);
    y1 = std::max(y1, ink.y + ink.height);
  }
  x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
  if (width > 0 && x1 - x0 > width) {
    // Overhang beyond the line is cut evenly around the logical box.
    int centre = logical.x + logical.width / 2;
    x0 = centre - width / 2;
    x1 = x0 + width;
  }
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

}  // namespace

text_extent text_renderer::measure(std::string_view text, double size, int style, int width) const {
  layout_ptr l = impl_->layout(text, size, style, width, language_);
  rect r = picture_rect(l.get(), width);
  return {r.w, r.h, pango_layout_get_line_count(l.get()),
          pango_layout_get_unknown_glyphs_count(l.get())};
}

text_image text_renderer::render(std::string_view text, double size, int style, int width) const {
  layout_ptr l = impl_->layout(text, size, style, width, language_);
  rect r = picture_rect(l.get(), width);

  text_image img;
  img.width = r.w;
  img.height = r.h;
  img.size = size;
  img.lines = pango_layout_get_line_count(l.get());
  img.unknown_glyphs = pango_layout_get_unknown_glyphs_count(l.get());
  img.rgba.assign(std::size_t(r.w) * r.h * 4, 0);

  std::unique_ptr<cairo_surface_t, surface_destroy> surf(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h));
  if (cairo_surface_status(surf.get()) != CAIRO_STATUS_SUCCESS) {
    log_line("text: cannot make a " + std::to_string(r.w) + "x" + std::to_string(r.h) + " picture");
    return img;
  }
  {
    std::unique_ptr<cairo_t, cairo_destroy_fn> cr(cairo_create(surf.get()));
    cairo_translate(cr.get(), -r.x, -r.y);
    cairo_set_source_rgba(cr.get(), 1, 1, 1, 1);
    pango_cairo_show_layout(cr.get(), l.get());
  }
  cairo_surface_flush(surf.get());

  // Cairo stores native-endian premultiplied ARGB words; the game's textures are straight
  // RGBA bytes. Transparent pixels stay white so filtering never darkens glyph edges.
  const unsigned char* src = cairo_image_surface_get_data(surf.get());
  int stride = cairo_image_surface_get_stride(surf.get());
  for (int y = 0; y < r.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * stride);
    std::uint8_t* out = img.rgba.data() + std::size_t(y) * r.w * 4;
    for (int x = 0; x < r.w; ++x, out += 4) {
      std::uint32_t p = row[x];
      std::uint32_t a = p >> 24;
      if (a == 0) {
        out[0] = out[1] = out[2] = 255;
        out[3] = 0;
        continue;
      }
      auto un = [a](std::uint32_t c) {
        return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      out[0] = un((p >> 16) & 0xff);
      out[1] = un((p >> 8) & 0xff);
      out[2] = un(p & 0xff);
      out[3] = std::uint8_t(a);
    }
  }
  return img;
}

text_image text_renderer::render_fit(std::string_view text, double size, int style, int width,
                                     int height) const {
  auto fits = [&](double s) {
    text_extent e = measure(text, s, style, width);
    return (width <= 0 || e.width <= width) && (height <= 0 || e.height <= height);
  };
  if (fits(size)) return render(text, size, style, width);
  // The largest size that fits, to a tenth of a pixel (height falls with the size even where
  // a line rewraps). Rounded down, so the size drawn fits too.
  double lo = std::min(min_fit_size, size), hi = size;
  if (fits(lo)) {
    while (hi - lo > 0.1) {
      double mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
  } else {
    log_once("text_fit_" + std::string(text.substr(0, 32)),
             "text: too long for " + std::to_string(width) + "x" + std::to_string(height) +
                 " even at the smallest size");
  }
  return render(text, std::floor(lo * 10) / 10, style, width);
}

text_breaks text_renderer::breaks(std::string_view text, double size, int style, int width) const {
  layout_ptr l = impl_->layout(text, size, style, width, language_);
  text_breaks b;
  const char* s = pango_layout_get_text(l.get());
  for (GSList* it = pango_layout_get_lines_readonly(l.get()); it; it = it->next) {
    auto* line = static_cast<PangoLayoutLine*>(it->data);
    b.line_starts.push_back(int(g_utf8_pointer_to_offset(s, s + line->start_index)));
  }
  int n = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(l.get(), &n);
  for (int i = 0; i < n; ++i) b.allowed_breaks.push_back(attrs[i].is_line_break != 0);
  return b;
}

double text_renderer::char_x(std::string_view text, double size, int style, int index) const {
  layout_ptr l = impl_->layout(text, size, style, 0, language_);
  const char* s = pango_layout_get_text(l.get());
  glong count = g_utf8_strlen(s, -1);
  index = std::clamp(index, 0, int(std::max<glong>(0, count - 1)));
  const char* at = g_utf8_offset_to_pointer(s, index);
  PangoRectangle pos;
  pango_layout_index_to_pos(l.get(), int(at - s), &pos);
  // A right-to-left character's box has negative width from its leading edge.
  return double(pos.x + pos.width / 2) / PANGO_SCALE;
}

}  // namespace px::text
