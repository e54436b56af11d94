/*
 * Draws a string of digits and dashes centred on a point, spaced by each glyph's inked width
 * rather than its cell. The drawing call first gets the kept measurements, which are retaken only
 * when the font sprite's id changes.
 */
#include "game/agegate/age_font.hpp"

#include <algorithm>
#include <array>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr int glyphs = 11;  // "0".."9", "-"
constexpr int gap = 3;

// Each glyph is a fixed cell; the inked columns give the advance, measured once per sprite.
struct age_font {
  int sprite = no_sprite;
  std::array<int, glyphs> left{}, width{};
};

int glyph_of(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  return ch == '-' ? 10 : -1;
}

age_font& font(game_context& c) {
  auto* f = &c.keep<age_font>();
  const int sprite = resource_sprite(c, "fnt_age");
  if (f->sprite == sprite) return *f;
  f->sprite = sprite;
  auto& r = c.gfx();
  const int cell = r.sprite_exists(sprite) ? r.sprite_width(sprite) : 0;
  for (int g = 0; g < glyphs; ++g) {
    const auto img = r.sprite_image(sprite, g);
    // These starting values leave hi below lo when no pixel has alpha above 16; a blank glyph then
    // gets offset 0 and the whole cell as its width.
    int lo = img.width, hi = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y)[3] > 16) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    const auto i = static_cast<std::size_t>(g);
    f->left[i] = hi >= lo ? lo : 0;
    f->width[i] = hi >= lo ? hi - lo + 1 : cell;
  }
  return *f;
}
}  // namespace

void draw_age_text(game_context& c, std::string_view text, double x, double y, std::uint32_t colour,
                   double alpha) {
  auto& f = font(c);
  auto& r = c.gfx();
  if (!r.sprite_exists(f.sprite)) return;
  double total = 0;
  for (char ch : text)
    if (int g = glyph_of(ch); g >= 0) total += f.width[static_cast<std::size_t>(g)] + gap;
  // The loop adds a gap after each glyph, the last included. Widths 20 and 10 give 33, so the pen
  // starts 16.5 left of x.
  total -= gap;
  const double ox = r.sprite_xorigin(f.sprite);
  double pen = x - total / 2;
  for (char ch : text) {
    const int g = glyph_of(ch);
    // Characters without a glyph are skipped here as in the sum above, so the text stays centred.
    if (g < 0) continue;
    const auto i = static_cast<std::size_t>(g);
    // The glyph's inked left edge goes to the pen.
    r.draw_sprite_ext(f.sprite, g, pen - f.left[i] + ox, y, 1, 1, 0, colour, alpha);
    pen += f.width[i] + gap;
  }
}

}  // namespace px
