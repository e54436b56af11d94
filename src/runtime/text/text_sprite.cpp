/*
 * Turns text pictures into renderer sprites. Both text calls render through text_ and pass the
 * picture to to_sprite, which sets the origin at its centre; text_sprite_align can move that
 * origin later.
 */
#include "runtime/text/text_sprite.hpp"

#include <algorithm>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::text {

int text_sprites::to_sprite(const text_image& img) {
  int spr = gfx_.sprite_from_rgba(img.rgba.data(), img.width, img.height, img.width / 2.0,
                                  img.height / 2.0);
  if (spr < 0) log_once("text_sprite_refused", "text: the renderer refused a text picture");
  return spr;
}

int text_sprites::_text_to_sprite(std::string_view text, double size, int style, int width) {
  return to_sprite(text_.render(text, size, style, width));
}

int text_sprites::ums_resize(double size, std::string_view text, int style, int width, int height) {
  return to_sprite(text_.render_fit(text, size, style, width, height));
}

void text_sprites::text_sprite_align(int sprite, int halign, int valign) {
  if (!gfx_.sprite_exists(sprite)) return;
  // Alignments 0, 1 and 2 give the near edge, middle and far edge; others are clamped. For a width
  // of 101, 1 gives 50.5.
  auto at = [](int align, int size) { return std::clamp(align, 0, 2) * size / 2.0; };
  gfx_.sprite_set_origin(sprite, at(halign, gfx_.sprite_width(sprite)),
                         at(valign, gfx_.sprite_height(sprite)));
}

}  // namespace px::text
