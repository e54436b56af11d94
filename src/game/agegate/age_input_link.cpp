/*
 * A text link that makes its own sprite in the current language, places it in the view's corner,
 * and on a press sends an event and opens the privacy address. The pressed flag is set by the
 * press and cleared by the global release, so one hold acts once.
 */
#include "game/agegate/age_input_link.hpp"

#include <string>

#include "game/agegate/age_texts.hpp"
#include "game/core/game_context.hpp"
#include "game/metrics/events.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t link_blue = 0xA85F1D;  // #1D5FA8, red in the low byte

int text_sprite(game_context& c, std::string_view text, double size, int style, int width) {
  return c.text()._text_to_sprite(text, size, style, width);
}

void delete_sprite(game_context& c, int& sprite) {
  if (sprite != no_sprite && c.gfx().sprite_exists(sprite)) c.gfx().sprite_delete(sprite);
  sprite = no_sprite;
}
}  // namespace

void age_input_link::on_create() {
  auto& c = ctx(*this);
  sprite_index = text_sprite(c, age_texts_for(c.gs.current_mod).privacy, 20, 22, 300);
  const double half =
      c.gfx().sprite_exists(sprite_index) ? c.gfx().sprite_width(sprite_index) / 2.0 : 0;
  // Half the width is added because x is the text's middle: a 200 wide text sits at view_x + 120,
  // its left edge 20 in from the view's.
  x = c.gs.view_x + 20 + half;
  y = c.gs.view_y + 20;
}

void age_input_link::on_draw() {
  auto& r = ctx(*this).gfx();
  if (r.sprite_exists(sprite_index))
    r.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, 0, link_blue, 1);
}

void age_input_link::on_mt_press() {
  if (pressed == 1) return;
  pressed = 1;
  auto& c = ctx(*this);
  send_event(c, "ads_counter", {"age_gate", "policy_link"});
  // The platform's address (the game's own page on the desktop), through the checked opener.
  const std::string address = c.svc().privacy_address(c.gs.current_mod);
  if (!address.empty()) c.svc().addresses->open(address);
}

void age_input_link::on_mt_global_release() {
  pressed = 0;
}

void age_input_link::on_destroy() {
  // Unlike a sprite from resource_sprite, this one was rendered for the link in on_create, so it
  // must be deleted here.
  delete_sprite(ctx(*this), sprite_index);
}

void age_input_link::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["pressed"] = pressed;
}

}  // namespace px
