/*
 * Turns the bytes of a picture into a grey image, and a grey image into numbered regions plus a
 * line layer. decode picks a reader by the leading bytes, and each reader ends in grey_of, so
 * later steps see one format with white paper behind it. trace then works in a fixed order:
 * threshold, fit into the box, clear dust, thicken the lines, flood-fill the areas, choose and
 * number the largest, and grow them back under the lines. Each step reads the arrays of the one
 * before, so the order matters. Both entry points answer false with a reason in why.
 */
#include "game/lineart/line_art.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "runtime/gfx/image.hpp"

namespace px::lineart {
namespace {

// The weights add up to 256, so the shift by 8 keeps pure white at 255. Black at alpha 128 gives
// (0 + 255 * 127) / 255 = 127.
std::uint8_t grey_of(const std::uint8_t* p) {
  const unsigned lum = (77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8;
  // Transparent parts stand on white paper.
  return static_cast<std::uint8_t>((lum * p[3] + 255u * (255u - p[3])) / 255u);
}

// Box-averaged, so that thin lines stay as grey instead of vanishing between samples.
grey_image shrink(const grey_image& g, int side) {
  const int longer = std::max(g.width, g.height);
  // Small pictures pass through unchanged; this never enlarges.
  if (longer <= side) return g;
  const double s = static_cast<double>(side) / longer;
  grey_image out;
  // A very long, thin picture could round down to zero on its short side, so one pixel is kept.
  out.width = std::max(1, static_cast<int>(g.width * s));
  out.height = std::max(1, static_cast<int>(g.height * s));
  std::vector<std::uint32_t> sum(static_cast<std::size_t>(out.width) * out.height, 0),
      cnt(sum.size(), 0);
  for (int y = 0; y < g.height; ++y) {
    // The output is no larger than the source, so each output row receives at least one source
    // row. At 8192 to 4096, source rows 0 and 1 both land in row 0. The product is taken in 64
    // bits to keep it from overflowing.
    const std::size_t oy = static_cast<std::size_t>(static_cast<long long>(y) * out.height / g.height);
    for (int x = 0; x < g.width; ++x) {
      const std::size_t o = oy * out.width + static_cast<std::size_t>(static_cast<long long>(x) * out.width / g.width);
      sum[o] += g.px[static_cast<std::size_t>(y) * g.width + x];
      ++cnt[o];
    }
  }
  out.px.resize(sum.size());
  for (std::size_t i = 0; i < sum.size(); ++i)
    out.px[i] = static_cast<std::uint8_t>(cnt[i] ? sum[i] / cnt[i] : 255);
  return out;
}

// Rows are stepped by stride, not by w * channels, because a decoder may pad them. Three-channel
// pixels count as opaque.
grey_image from_rgba(const std::uint8_t* px, int w, int h, int stride, int channels) {
  grey_image g;
  g.width = w;
  g.height = h;
  g.px.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = px + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint8_t p[4] = {row[x * channels], row[x * channels + 1], row[x * channels + 2], 255};
      if (channels == 4) p[3] = row[x * channels + 3];
      g.px[static_cast<std::size_t>(y) * w + x] = grey_of(p);
    }
  }
  return g;
}

bool decode_png_bytes(std::string_view bytes, grey_image& out, std::string& why) {
  gfx::rgba_image img;
  if (!gfx::decode_png(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img, why)) {
    why = "not a readable PNG picture (" + why + ")";
    return false;
  }
  // The PNG is decoded at full size first and reduced afterwards, unlike the JPEG, whose loader is
  // told the smaller size beforehand.
  out = shrink(from_rgba(img.pixels.data(), img.width, img.height, img.width * 4, 4),
               max_source_side);
  return true;
}

struct g_object_unref_t {
  void operator()(void* p) const { if (p) g_object_unref(p); }
};

// Runs when the loader knows the picture's size but has not yet decoded it, so a huge photo is
// never held at full size. 8192 x 2048 is requested as 4096 x 1024.
void fit_size(GdkPixbufLoader* loader, int w, int h, gpointer) {
  const int longer = std::max(w, h);
  if (longer <= max_source_side) return;
  const double s = static_cast<double>(max_source_side) / longer;
  gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(w * s)),
                             std::max(1, static_cast<int>(h * s)));
}

bool decode_jpeg_bytes(std::string_view bytes, grey_image& out, std::string& why) {
  GError* err = nullptr;
  std::unique_ptr<GdkPixbufLoader, g_object_unref_t> loader(
      gdk_pixbuf_loader_new_with_type("jpeg", &err));
  if (!loader) {
    why = std::string("no JPEG reader (") + (err ? err->message : "?") + ")";
    if (err) g_error_free(err);
    return false;
  }
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(fit_size), nullptr);
  const bool wrote = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                             bytes.size(), &err);
  // The loader must be closed even after a failed write. A GError that is already set must not be
  // passed on again, so close gets err only when the write succeeded.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), wrote ? &err : nullptr);
  // This pixbuf still belongs to the loader, so it is not released here, and the loader must live
  // until from_rgba has copied the pixels.
  GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!wrote || !closed || !pb) {
    why = std::string("not a readable JPEG picture (") + (err ? err->message : "damaged") + ")";
    if (err) g_error_free(err);
    return false;
  }
  if (err) g_error_free(err);
  const int ch = gdk_pixbuf_get_n_channels(pb);
  // from_rgba reads one byte per channel and knows only three or four channels.
  if (gdk_pixbuf_get_bits_per_sample(pb) != 8 || (ch != 3 && ch != 4)) {
    why = "a JPEG of an unusual layout";
    return false;
  }
  out = from_rgba(gdk_pixbuf_read_pixels(pb), gdk_pixbuf_get_width(pb), gdk_pixbuf_get_height(pb),
                  gdk_pixbuf_get_rowstride(pb), ch);
  return true;
}

bool decode_svg_bytes(std::string_view bytes, grey_image& out, std::string& why) {
  GError* err = nullptr;
  // From memory, with no base file: the drawing cannot pull in other files.
  std::unique_ptr<RsvgHandle, g_object_unref_t> h(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err));
  if (!h) {
    why = std::string("not a readable SVG drawing (") + (err ? err->message : "?") + ")";
    if (err) g_error_free(err);
    return false;
  }
  double w = 0, ht = 0;
  // A drawing sized in percentages has no pixel size of its own; its viewBox then supplies the
  // proportions, which are all the scaling below needs.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &ht) || w <= 0 || ht <= 0) {
    gboolean has_vb = FALSE;
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(h.get(), nullptr, nullptr, nullptr, nullptr, &has_vb, &vb);
    if (!has_vb || vb.width <= 0 || vb.height <= 0) {
      why = "an SVG drawing without a size";
      return false;
    }
    w = vb.width;
    ht = vb.height;
  }
  // Drawn sharp at twice the box it is shown in.
  const double s = 1840.0 / std::max(w, ht);
  // The longer side becomes 1840 whatever the units: 210 x 297 gives 1301 x 1840.
  const int pw = std::max(1, static_cast<int>(std::lround(w * s)));
  const int ph = std::max(1, static_cast<int>(std::lround(ht * s)));
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surf);
  // White paper first. Every pixel is then opaque, so the premultiplied colours cairo stores equal
  // the plain ones and need no division by alpha.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const RsvgRectangle vp{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
  const bool ok = rsvg_handle_render_document(h.get(), cr, &vp, &err);
  cairo_destroy(cr);
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(surf);
  if (!ok) {
    why = std::string("an SVG drawing that cannot be drawn (") + (err ? err->message : "?") + ")";
    if (err) g_error_free(err);
    cairo_surface_destroy(surf);
    return false;
  }
  // Opaque ARGB32 in native order: blue, green, red, alpha on little-endian machines.
  const std::uint8_t* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  out.width = pw;
  out.height = ph;
  out.px.resize(static_cast<std::size_t>(pw) * ph);
  for (int y = 0; y < ph; ++y) {
    // Reading whole 32-bit words lets the shifts pick out red, green and blue whatever the
    // machine's byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < pw; ++x) {
      const std::uint32_t v = row[x];
      const std::uint8_t p[4] = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                 static_cast<std::uint8_t>(v), 255};
      out.px[static_cast<std::size_t>(y) * pw + x] = grey_of(p);
    }
  }
  cairo_surface_destroy(surf);
  return true;
}

}  // namespace

source_kind sniff(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return source_kind::png;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff &&
      static_cast<unsigned char>(b[1]) == 0xd8 && static_cast<unsigned char>(b[2]) == 0xff)
    return source_kind::jpeg;
  // An SVG is XML text with an <svg element near its start.
  const std::string_view head = b.substr(0, std::min<std::size_t>(b.size(), 4096));
  // A tag that begins beyond the first 4096 bytes, for instance after a long leading comment, is
  // not found, and the file counts as unknown.
  if (head.find("<svg") != std::string_view::npos) return source_kind::svg;
  return source_kind::unknown;
}

const char* kind_name(source_kind k) {
  switch (k) {
    case source_kind::png: return "PNG";
    case source_kind::jpeg: return "JPEG";
    case source_kind::svg: return "SVG";
    default: return "unknown";
  }
}

// out is emptied first and the readers fill it only once nothing can fail any more, so a false
// answer leaves an empty picture.
bool decode(std::string_view bytes, grey_image& out, std::string& why) {
  out = {};
  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  switch (sniff(bytes)) {
    case source_kind::png: return decode_png_bytes(bytes, out, why);
    case source_kind::jpeg: return decode_jpeg_bytes(bytes, out, why);
    case source_kind::svg: return decode_svg_bytes(bytes, out, why);
    default:
      why = "not a PNG, JPEG or SVG picture";
      return false;
  }
}

// Tries each grey level as the last one of the dark class and keeps the split with the largest
// variance between the classes, updating the dark sums as it goes. With 10 pixels at 0 and 90 at
// 255, every split from 0 to 254 scores the same and the first wins, giving 1. A picture of one
// grey level has no split and keeps 128.
int otsu_threshold(const grey_image& g) {
  std::array<double, 256> hist{};
  for (const auto v : g.px) hist[v] += 1;
  const double total = static_cast<double>(g.px.size());
  double sum_all = 0;
  for (int i = 0; i < 256; ++i) sum_all += i * hist[static_cast<std::size_t>(i)];
  double w0 = 0, sum0 = 0, best = -1;
  int t = 128;
  for (int i = 0; i < 256; ++i) {
    w0 += hist[static_cast<std::size_t>(i)];
    if (w0 <= 0) continue;
    const double w1 = total - w0;
    if (w1 <= 0) break;
    sum0 += i * hist[static_cast<std::size_t>(i)];
    const double m0 = sum0 / w0, m1 = (sum_all - sum0) / w1;
    const double between = w0 * w1 * (m0 - m1) * (m0 - m1);
    // Level i is in the dark class here, while trace tests v < t, so the threshold lies one above
    // it.
    if (between > best) {
      best = between;
      t = i + 1;  // i itself is the darkest value of the light class's complement
    }
  }
  return t;
}

// Every false answer sets out.refused. The later refusals leave the size and ink filled but label
// empty, so the result must be checked before out is used.
bool trace(const grey_image& g, const trace_options& o, traced& out, std::string& why) {
  out = {};
  if (g.empty()) {
    why = "an empty picture";
    out.refused = refusal::blank;
    return false;
  }
  const int t = otsu_threshold(g);
  {
    // A page with one grey level (blank, or all ink) has no lines to follow.
    double dark = 0, light = 0, nd = 0, nl = 0;
    for (const auto v : g.px) {
      if (v < t) { dark += v; ++nd; } else { light += v; ++nl; }
    }
    // The two zero tests come first because they guard the divisions after them. Classes averaging
    // 100 and 130 differ by only 30 and are refused, as is a picture with more than 60 percent
    // ink.
    if (nd == 0 || nl == 0 || light / nl - dark / nd < 40 || nd > 0.6 * (nd + nl)) {
      why = "no lines to colour between";
      out.refused = refusal::blank;
      return false;
    }
  }
  // Fitted into the box.
  const double s = std::min(static_cast<double>(o.box_w) / g.width, static_cast<double>(o.box_h) / g.height);
  // The smaller ratio wins, so the proportions hold: 1840 x 2600 in a box of 920 x 520 has ratios
  // 0.5 and 0.2 and becomes 368 x 520. Small pictures are enlarged.
  const int W = std::max(1, static_cast<int>(std::lround(g.width * s)));
  const int H = std::max(1, static_cast<int>(std::lround(g.height * s)));
  const std::size_t N = static_cast<std::size_t>(W) * H;
  std::vector<float> cov(N, 0);
  // When shrinking, each target pixel gets the share of ink among its source pixels, so a thin
  // line leaves a partial value instead of being skipped. When enlarging there is nothing to
  // average, and the nearest source pixel decides.
  if (s < 1) {
    std::vector<std::uint32_t> ink(N, 0), cnt(N, 0);
    std::vector<int> col(static_cast<std::size_t>(g.width));
    for (int x = 0; x < g.width; ++x) col[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * W / g.width);
    for (int y = 0; y < g.height; ++y) {
      const std::size_t oy = static_cast<std::size_t>(static_cast<long long>(y) * H / g.height) * W;
      const std::uint8_t* row = g.px.data() + static_cast<std::size_t>(y) * g.width;
      for (int x = 0; x < g.width; ++x) {
        const std::size_t i = oy + static_cast<std::size_t>(col[static_cast<std::size_t>(x)]);
        ink[i] += row[x] < t;
        ++cnt[i];
      }
    }
    for (std::size_t i = 0; i < N; ++i) cov[i] = cnt[i] ? static_cast<float>(ink[i]) / static_cast<float>(cnt[i]) : 0;
  } else {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The half samples at the pixel's centre: at scale 2, x = 3 reads column 1. The min keeps
        // rounding from stepping past the last column.
        const int sx = std::min(g.width - 1, static_cast<int>((x + 0.5) / s));
        const int sy = std::min(g.height - 1, static_cast<int>((y + 0.5) / s));
        cov[static_cast<std::size_t>(y) * W + x] = g.px[static_cast<std::size_t>(sy) * g.width + sx] < t ? 1.f : 0.f;
      }
  }
  out.width = W;
  out.height = H;
  out.ink.assign(N, 0);
  std::vector<std::uint8_t> line(N, 0);
  for (std::size_t i = 0; i < N; ++i) {
    // A one-pixel line at scale 0.25 covers 4 of 16 source pixels, or 0.25: just enough to be a
    // line, with alpha 102. From 0.625 upwards the alpha is full. Pixels below 0.25 stay under
    // 110, so the pass after the dust step takes all their ink away.
    out.ink[i] = static_cast<std::uint8_t>(std::min(255.f, cov[i] * 255.f * 1.6f));
    line[i] = cov[i] >= 0.25f;
  }

  // Scanner dust: ink blobs too small to be a line leave the lines and the line layer.
  std::vector<int> stack;
  stack.reserve(4096);
  {
    std::vector<std::uint8_t> seen(N, 0);
    std::vector<int> blob;
    int blobs = 0;
    for (std::size_t start = 0; start < N; ++start) {
      if (!line[start] || seen[start]) continue;
      blob.clear();
      stack.assign(1, static_cast<int>(start));
      // Pixels are marked when pushed, not when popped, so none enters the stack twice and the
      // blob's size is exact.
      seen[start] = 1;
      while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        blob.push_back(p);
        const int px = p % W, py = p / W;
        // Diagonal neighbours count too, so a slanting one-pixel stroke stays one blob and is not
        // cleared as dust piece by piece.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
            const std::size_t q = static_cast<std::size_t>(ny) * W + nx;
            if (line[q] && !seen[q]) {
              seen[q] = 1;
              stack.push_back(static_cast<int>(q));
            }
          }
      }
      // By default a blob of 11 pixels is cleared and one of 12 stays. Only those that stay count
      // towards the noise limit below.
      if (static_cast<int>(blob.size()) < o.speck_area) {
        for (const int p : blob) {
          line[static_cast<std::size_t>(p)] = 0;
          out.ink[static_cast<std::size_t>(p)] = 0;
        }
      } else {
        ++blobs;
      }
    }
    if (blobs > o.max_specks) {
      why = "thousands of specks (" + std::to_string(blobs) + " separate marks), no drawing to colour";
      out.refused = refusal::specks;
      return false;
    }
    // The faint rim that the cleared dust leaves in the line layer.
    for (std::size_t i = 0; i < N; ++i)
      if (!line[i] && out.ink[i] < 110) out.ink[i] = 0;
  }

  // Closing the gaps: the lines thickened by the radius bound the areas; the areas then grow
  // back up to the real lines.
  std::vector<std::uint8_t> closed = line, tmp(N, 0);
  // Two passes, along rows and then along columns, give the same square as a full two-dimensional
  // search at far less cost. With radius 2 a gap of 4 pixels closes, because each side reaches 2
  // in; a gap of 5 leaves its middle pixel open.
  const int r = std::max(0, o.close_radius);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::uint8_t v = 0;
      for (int k = std::max(0, x - r); k <= std::min(W - 1, x + r) && !v; ++k) v = line[static_cast<std::size_t>(y) * W + k];
      tmp[static_cast<std::size_t>(y) * W + x] = v;
    }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::uint8_t v = 0;
      // Reads tmp, not closed: reading the array being written would let a line spread without
      // end.
      for (int k = std::max(0, y - r); k <= std::min(H - 1, y + r) && !v; ++k) v = tmp[static_cast<std::size_t>(k) * W + x];
      closed[static_cast<std::size_t>(y) * W + x] = v;
    }

  // The enclosed areas.
  std::vector<int> comp(N, -1);
  struct area_info {
    int size = 0;
    bool border = false;
  };
  std::vector<area_info> areas;
  for (std::size_t start = 0; start < N; ++start) {
    if (closed[start] || comp[start] >= 0) continue;
    const int id = static_cast<int>(areas.size());
    areas.push_back({});
    // areas does not grow while this fill runs, so the reference stays valid.
    auto& a = areas.back();
    stack.assign(1, static_cast<int>(start));
    comp[start] = id;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++a.size;
      const int px = p % W, py = p / W;
      // An area that touches the picture's edge is taken as the outside, however large it is, and
      // gets no number.
      if (px == 0 || py == 0 || px == W - 1 || py == H - 1) a.border = true;
      // Only four neighbours here, unlike the dust step, so an area cannot slip diagonally between
      // two line pixels that meet at a corner.
      const int nb[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
      for (const auto& n : nb) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
        const std::size_t q = static_cast<std::size_t>(n[1]) * W + n[0];
        if (!closed[q] && comp[q] < 0) {
          comp[q] = id;
          stack.push_back(static_cast<int>(q));
        }
      }
    }
  }
  // Keep the largest areas a finger can hit, up to the cap; the rest go to a neighbour.
  constexpr int background = -2, unassigned = -1;
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(areas.size()); ++i)
    if (!areas[static_cast<std::size_t>(i)].border) order.push_back(i);
  // The stable sort leaves areas of equal size in the order they were found, so the same picture
  // gives the same choice at the cap.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return areas[static_cast<std::size_t>(a)].size > areas[static_cast<std::size_t>(b)].size;
  });
  std::vector<int> keep(areas.size(), unassigned);
  int kept = 0;
  for (const int i : order) {
    // Sizes are measured between the thickened lines. With the defaults, a clear square of 21 x 21
    // shrinks to 17 x 17 = 289 and is merged, while 22 x 22 leaves 324 and stays.
    if (areas[static_cast<std::size_t>(i)].size < o.min_area) {
      ++out.merged;
    } else if (kept >= std::min(o.regions, max_regions)) {
      ++out.dropped;
    } else {
      keep[static_cast<std::size_t>(i)] = 0;  // numbered below, in reading order
      ++kept;
    }
  }
  if (kept == 0) {
    why = "no enclosed area big enough to colour";
    out.refused = refusal::no_area;
    return false;
  }
  // Numbers in reading order (areas were found top-left first).
  int next = 0;
  // The 0 set above is only a mark until its entry is visited here. Border, kept, small and kept
  // areas in that order become -2, 0, -1 and 1.
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].border) keep[i] = background;
    else if (keep[i] == 0) keep[i] = next++;
  }
  std::vector<int> lab(N, unassigned);
  std::vector<int> queue;
  queue.reserve(N);
  for (std::size_t i = 0; i < N; ++i) {
    // Line pixels and areas that were not kept remain unassigned; everything else starts the
    // spreading at once.
    if (comp[i] >= 0) lab[i] = keep[static_cast<std::size_t>(comp[i])];
    if (lab[i] != unassigned) queue.push_back(static_cast<int>(i));
  }
  // Breadth first, so every line and small area goes to the nearest kept area.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // Distance counts in steps to the four neighbours. The background spreads as well, so the
    // outer part of an outline and small areas beside the outside end without a region. A small
    // area may be shared among several neighbours.
    const int p = queue[head];
    const int px = p % W, py = p / W;
    const int nb[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : nb) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
      const std::size_t q = static_cast<std::size_t>(n[1]) * W + n[0];
      if (lab[q] == unassigned) {
        lab[q] = lab[static_cast<std::size_t>(p)];
        queue.push_back(static_cast<int>(q));
      }
    }
  }
  out.label.assign(N, no_region);
  for (std::size_t i = 0; i < N; ++i)
    if (lab[i] >= 0) out.label[i] = static_cast<std::uint8_t>(lab[i]);
  out.regions = kept;
  return true;
}

}  // namespace px::lineart
