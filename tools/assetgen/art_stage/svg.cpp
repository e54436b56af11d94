/*
 * Reads an SVG twice: with libxml2 to list its top-level groups, and with librsvg to draw them.
 * load reads the file and hands the text to load_text, which stores the librsvg handle, the canvas
 * size and the group ids; the drawing and measuring methods need that handle and give an empty
 * result or draw nothing without it. They look groups up by id on a viewport of the canvas size,
 * so boxes and pictures share one coordinate system. The free function at the end renders a whole
 * document without an svg_picture.
 */
#include "svg.hpp"

#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assetgen {
namespace fs = std::filesystem;

// Passing an earlier result as h continues the hash over several pieces; n = 0 returns h
// unchanged.
std::uint64_t hash_bytes(const void* data, std::size_t n, std::uint64_t h) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

// An empty file and an unreadable one both give an empty string; only ok tells them apart.
std::string read_whole(const fs::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct svg_picture::impl {
  RsvgHandle* handle = nullptr;
  ~impl() {
    if (handle) g_object_unref(handle);
  }
};

svg_picture::svg_picture() : p_(std::make_unique<impl>()) {}
svg_picture::~svg_picture() = default;
// Moving hands p_ over and leaves the source with a null one, so a moved-from picture may only be
// destroyed or assigned to: loading and drawing dereference p_.
svg_picture::svg_picture(svg_picture&&) noexcept = default;
svg_picture& svg_picture::operator=(svg_picture&&) noexcept = default;

bool svg_picture::load(const fs::path& file) {
  bool ok = false;
  std::string text = read_whole(file, &ok);
  if (!ok) {
    error_ = "cannot read " + file.string();
    return false;
  }
  if (!load_text(text)) {
    error_ = file.string() + ": " + error_;
    return false;
  }
  return true;
}

// error_ is not cleared on success, so the return value, not error(), tells the outcome.
bool svg_picture::load_text(const std::string& text) {
  groups_.clear();
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  if (!doc) {
    error_ = "not well-formed XML";
    return false;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root || std::strcmp(reinterpret_cast<const char*>(root->name), "svg") != 0) {
    xmlFreeDoc(doc);
    error_ = "root element is not <svg>";
    return false;
  }
  // Looks at direct children of the root alone; nested groups and groups without an id are passed
  // over.
  for (xmlNodePtr n = root->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(n->name), "g") != 0) continue;
    xmlChar* id = xmlGetProp(n, reinterpret_cast<const xmlChar*>("id"));
    if (id) {
      groups_.emplace_back(reinterpret_cast<const char*>(id));
      // xmlGetProp returns a copy that the caller must free; groups_ holds its own string by now.
      xmlFree(id);
    }
  }
  xmlFreeDoc(doc);

  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
  if (!h) {
    error_ = err ? err->message : "librsvg refused it";
    if (err) g_error_free(err);
    return false;
  }
  // Has to come before the size query, which uses it to turn physical units into pixels: 1in
  // counts as 96.
  rsvg_handle_set_dpi(h, 96.0);
  // Drops the handle of an earlier load, so the same picture can be loaded again without leaking
  // it.
  if (p_->handle) g_object_unref(p_->handle);
  p_->handle = h;
  gdouble w = 0, hh = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) || w <= 0 || hh <= 0) {
    error_ = "needs width and height in pixels";
    return false;
  }
  width_ = w;
  height_ = hh;
  return true;
}

group_render svg_picture::render_group(const std::string& id, double scale, int pad) const {
  group_render out;
  if (!p_->handle) return out;
  std::string ref = "#" + id;
  // Scaling through Cairo rather than the viewport works with or without a viewBox.
  RsvgRectangle vp{0, 0, width_, height_};
  RsvgRectangle ink{}, logical{};
  if (!rsvg_handle_get_geometry_for_layer(p_->handle, ref.c_str(), &vp, &ink, &logical, nullptr)) return out;
  if (ink.width <= 0 || ink.height <= 0) return out;
  // Rounds outwards so that no ink is cut. Ink from 10.3 to 30.7 at scale 2 with pad 2 gives x0 =
  // 20 - 2 = 18 and x1 = 62 + 2 = 64, a picture 46 wide. Ink at the canvas edge makes x0 negative,
  // which callers must expect in left.
  int x0 = static_cast<int>(std::floor(ink.x * scale)) - pad;
  int y0 = static_cast<int>(std::floor(ink.y * scale)) - pad;
  int x1 = static_cast<int>(std::ceil((ink.x + ink.width) * scale)) + pad;
  int y1 = static_cast<int>(std::ceil((ink.y + ink.height) * scale)) + pad;
  cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
  {
    cairo_ptr cr(surf.s);
    // Cairo applies the later call first: points are scaled, then shifted by whole pixels so that
    // x0, y0 lands on the surface's corner.
    cairo_translate(cr.c, -x0, -y0);
    cairo_scale(cr.c, scale, scale);
    rsvg_handle_render_layer(p_->handle, cr.c, ref.c_str(), &vp, nullptr);
  }
  out.image = from_cairo(surf.s);
  out.left = x0;
  out.top = y0;
  return out;
}

std::optional<rect_d> svg_picture::logical_box(const std::string& id) const {
  if (!p_->handle) return std::nullopt;
  std::string ref = "#" + id;
  RsvgRectangle vp{0, 0, width_, height_};
  RsvgRectangle ink{}, logical{};
  if (!rsvg_handle_get_geometry_for_layer(p_->handle, ref.c_str(), &vp, &ink, &logical, nullptr)) return std::nullopt;
  // A flat shape such as a horizontal line has no height and gives nullopt, so callers may divide
  // by h.
  if (logical.width <= 0 || logical.height <= 0) return std::nullopt;
  return rect_d{logical.x, logical.y, logical.width, logical.height};
}

void svg_picture::draw_groups(cairo_t* cr, const std::vector<std::string>& ids, double scale) const {
  if (!p_->handle) return;
  RsvgRectangle vp{0, 0, width_, height_};
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  // Paints in the order of ids, later over earlier, so the caller decides the stacking; a group
  // that fails to render does not stop the rest.
  for (const auto& id : ids) {
    std::string ref = "#" + id;
    rsvg_handle_render_layer(p_->handle, cr, ref.c_str(), &vp, nullptr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen

namespace assetgen {
rgba_image render_svg_text(const std::string& text, double scale) {
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
  if (!h) {
    std::fprintf(stderr, "assetgen: drawn picture does not parse: %s\n", err ? err->message : "?");
    if (err) g_error_free(err);
    return {};
  }
  rsvg_handle_set_dpi(h, 96.0);
  gdouble w = 0, hh = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh);
  // A document 100.4 wide at scale 2 becomes 201 pixels. A side that rounds to zero skips the
  // drawing and returns an empty picture.
  int iw = static_cast<int>(std::lround(w * scale)), ih = static_cast<int>(std::lround(hh * scale));
  rgba_image out;
  if (iw > 0 && ih > 0) {
    cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih));
    {
      cairo_ptr cr(surf.s);
      RsvgRectangle vp{0, 0, static_cast<double>(iw), static_cast<double>(ih)};
      rsvg_handle_render_document(h, cr.c, &vp, nullptr);
    }
    out = from_cairo(surf.s);
  }
  g_object_unref(h);
  return out;
}
}  // namespace assetgen
