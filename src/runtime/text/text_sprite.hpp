#pragma once
// Text pictures as renderer sprites: white glyphs on transparent ground, origin at the centre,
// tinted by whoever draws them.
#include <string_view>

#include "runtime/text/text_renderer.hpp"

namespace px::gfx {
class renderer;
}

namespace px::text {

class text_sprites {
 public:
  text_sprites(text_renderer& text, gfx::renderer& gfx) : text_(text), gfx_(gfx) {}

  // The text wrapped at width pixels (size in pixels, style code as text_renderer). A new
  // sprite id, owned by the caller (delete it with the renderer); -1 if the renderer refused.
  int _text_to_sprite(std::string_view text, double size, int style, int width);
  // The same, made smaller where needed so the picture fits width x height.
  int ums_resize(double size, std::string_view text, int style, int width, int height);
  // Origin by thirds: 0 left / top, 1 centre, 2 right / bottom.
  void text_sprite_align(int sprite, int halign, int valign);

  text_renderer& text() { return text_; }
  gfx::renderer& gfx() { return gfx_; }

 private:
  int to_sprite(const text_image& img);

  text_renderer& text_;
  gfx::renderer& gfx_;
};

}  // namespace px::text
