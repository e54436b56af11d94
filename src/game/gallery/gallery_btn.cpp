/*
 * Draws an icon button with its label as a sprite of its own, made in set() and deleted in
 * on_destroy(); `enabled` decides both the grey look and whether a tap runs the action.
 */
#include "game/gallery/gallery_btn.hpp"

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {

void gallery_btn::set(const std::string& sprite, const std::string& label, callback on_tap) {
  auto& c = ctx(*this);
  sprite_index = resource_sprite(c, sprite);
  btn_auto_align = 0;
  action = on_tap;
  label_ = label;
  // A second set() replaces the label, so the earlier sprite must go before its index is
  // overwritten on the next line.
  if (label_sprite_ >= 0) c.gfx().sprite_delete(label_sprite_);
  label_sprite_ = c.text().ums_resize(24, label, text::style_label, 200, 50);
  if (label_sprite_ >= 0) c.text().text_sprite_align(label_sprite_, 1, 1);
}

void gallery_btn::on_action() {
  if (enabled) act();
}

void gallery_btn::on_draw() {
  draw_button(!enabled);
  auto& r = ctx(*this).gfx();
  if (label_sprite_ >= 0 && r.sprite_exists(label_sprite_)) {
    // The label takes the button's scale, so the two grow and shrink together.
    r.draw_sprite_ext(label_sprite_, 0, x + 30, y - 3, image_xscale, image_yscale, 0,
                      enabled ? 0x007400u : 0x808080u, 1);
  }
}

void gallery_btn::on_destroy() {
  if (label_sprite_ >= 0) ctx(*this).gfx().sprite_delete(label_sprite_);
  label_sprite_ = -1;
  btn::on_destroy();
}

void gallery_btn::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["label"] = label_;
  out["enabled"] = enabled;
}

}  // namespace px
