/*
 * A button that draws its background and a text label with one shared position, scale and alpha,
 * so the label follows each change of the button's size.
 */
#include "game/agegate/age_input_confirm.hpp"

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr std::uint32_t black = 0x000000;

void delete_sprite(game_context& c, int& sprite) {
  if (sprite != no_sprite && c.gfx().sprite_exists(sprite)) c.gfx().sprite_delete(sprite);
  sprite = no_sprite;
}
}  // namespace

void age_input_confirm::on_create() {
  btn::on_create();
  // Set after the base on_create, so that nothing it assigns can replace these values.
  btn_sfx = 0;
  btn_auto_align = 0;
  sprite_index = resource_sprite(ctx(*this), "spr_age_button");
}

void age_input_confirm::on_draw() {
  auto& r = ctx(*this).gfx();
  if (r.sprite_exists(sprite_index))
    r.draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, image_blend,
                      image_alpha);
  if (r.sprite_exists(label))
    r.draw_sprite_ext(label, 0, x, y, image_xscale, image_yscale, 0, black, image_alpha);
}

void age_input_confirm::on_destroy() {
  btn::on_destroy();
  // Only the label is deleted; the background came from resource_sprite and is not this button's
  // own.
  delete_sprite(ctx(*this), label);
}

}  // namespace px
