/*
 * Renders each pixter of the SVG once into a tinted picture, then composes those pictures into the
 * requested number of transparent frames. start_animation runs pixter_picture for the whole cast
 * before it clears the output, so a failed load or a missing group leaves the caller's frames
 * untouched. Each frame depends only on its time t from 0 to 1, with nothing carried over from the
 * frame before.
 */
#include "start_animation.hpp"

#include <algorithm>
#include <cmath>

#include "drawn_ui.hpp"
#include "game/content/catalogue.hpp"
#include "svg.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {
constexpr double pi = 3.14159265358979;
constexpr double pixter_height = 88;

// Multiplies the colour layer by the pixter's colour, as the game tints its slot.
void tint(rgba_image& img, std::uint32_t colour) {
  // Red sits in the low byte, and alpha is left alone. A channel of 200 under a colour byte of 128
  // becomes 200 * 128 / 255 = 100.
  const unsigned r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  for (std::size_t i = 0; i + 3 < img.px.size(); i += 4) {
    img.px[i] = static_cast<std::uint8_t>(img.px[i] * r / 255);
    img.px[i + 1] = static_cast<std::uint8_t>(img.px[i + 1] * g / 255);
    img.px[i + 2] = static_cast<std::uint8_t>(img.px[i + 2] * b / 255);
  }
}

// Pixter d as one picture, feet at the bottom edge: its tinted colour layer under its outline.
std::string pixter_picture(const svg_picture& pic, int d, rgba_image& out) {
  const std::string col_id = "cvetik_" + std::to_string(d) + "_col";
  const std::string line_id = "np_" + std::to_string(d) + "_line";
  const auto box = pic.logical_box(col_id);
  if (!box || box->h <= 0) return "no group \"" + col_id + "\"";
  // One scale for both groups keeps their left and top on the same scaled canvas; a box 44 high
  // gives 88 / 44 = 2.
  const double scale = pixter_height / box->h;
  group_render col = pic.render_group(col_id, scale, 2);
  group_render line = pic.render_group(line_id, scale, 2);
  if (col.empty() || line.empty()) return "pixter " + std::to_string(d) + " draws nothing";
  const auto& palette = px::draw_colors_list();
  tint(col.image,
       palette.at(static_cast<std::size_t>(px::pixter_palette.at(static_cast<std::size_t>(d)))));
  // The picture covers both groups: with the colour at 10 to 60 and the outline at 8 to 64, left
  // is 8, the width is 56 and the colour is drawn at x = 2.
  const int left = std::min(col.left, line.left), top = std::min(col.top, line.top);
  const int right = std::max(col.left + col.image.width, line.left + line.image.width);
  const int bottom = std::max(col.top + col.image.height, line.top + line.image.height);
  cairo_surface_ptr surf(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top));
  {
    cairo_ptr cr(surf.s);
    for (const group_render* g : {&col, &line}) {
      cairo_surface_ptr part(to_cairo(g->image));
      cairo_set_source_surface(cr.c, part.s, g->left - left, g->top - top);
      cairo_paint(cr.c);
    }
  }
  out = from_cairo(surf.s);
  return "";
}
}  // namespace

std::string start_animation(const fs::path& pixters_svg, int frames, std::vector<rgba_image>& out) {
  svg_picture pic;
  if (!pic.load(pixters_svg)) return pic.error();
  // The arrival table below indexes cast with 0 to 9 unchecked, so the palette must keep at least
  // ten entries.
  std::vector<rgba_image> cast(px::pixter_palette.size());
  for (std::size_t d = 0; d < cast.size(); ++d)
    if (auto err = pixter_picture(pic, static_cast<int>(d), cast[d]); !err.empty())
      return pixters_svg.string() + ": " + err;

  // Left to right along a shallow smile; they arrive in the gallery's order, so the first
  // pixters the child collects come first.
  constexpr int arrival[10] = {0, 4, 1, 5, 7, 6, 2, 3, 8, 9};
  out.clear();
  for (int i = 0; i < frames; ++i) {
    // Five frames give t = 0, 0.25, 0.5, 0.75 and 1; a single frame shows the settled end at t =
    // 1.
    const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 1.0;
    cairo_surface_ptr surf(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, start_animation_w, start_animation_h));
    cairo_ptr cr(surf.s);
    for (int slot = 0; slot < 10; ++slot) {
      const int d = arrival[slot];
      const double start = 0.035 * slot;
      const double local = std::clamp((t - start) / 0.42, 0.0, 1.0);
      if (t < start) continue;
      const double x = 63 + 66 * slot;
      const double ground = 300 - 26 * std::pow(std::abs(slot - 4.5) / 4.5, 2);
      // Drops in from above, bounces twice and settles with a squash.
      const double hop = std::sin(local * pi * 2) * (1 - local) * 46;
      // The 320 pixel fall ends at local = 1/3. abs turns both halves of the sine into hops: 34.5
      // at local 0.25, 11.5 at 0.75, and zero at 0.5 and 1.
      const double y = ground - std::abs(hop) - (1 - std::min(1.0, local * 3)) * 320;
      // Wide and low where the hop is zero (0.07 at local 0.5), narrow and tall at its peak
      // (-0.105 at 0.25).
      const double squash = local >= 1 ? 0 : 0.14 * std::cos(local * pi * 4) * (1 - local);
      const rgba_image& p = cast[static_cast<std::size_t>(d)];
      cairo_surface_ptr part(to_cairo(p));
      cairo_save(cr.c);
      cairo_translate(cr.c, x, y);
      cairo_scale(cr.c, 1 + squash, 1 - squash);
      // The feet are the origin here, so the squash leaves them standing at x, y.
      cairo_set_source_surface(cr.c, part.s, -p.width / 2.0, -p.height);
      cairo_pattern_set_filter(cairo_get_source(cr.c), CAIRO_FILTER_GOOD);
      cairo_paint(cr.c);
      cairo_restore(cr.c);
    }
    const rgba_image title =
        drawn::svg(drawn::start_title(t, start_animation_w, start_animation_h));
    if (title.width > 0) {
      cairo_surface_ptr part(to_cairo(title));
      cairo_set_source_surface(cr.c, part.s, 0, 0);
      cairo_paint(cr.c);
    }
    out.push_back(from_cairo(surf.s));
  }
  return "";
}

}  // namespace assetgen
