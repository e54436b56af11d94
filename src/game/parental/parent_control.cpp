/*
 * Builds the parents' screen and draws its background. create_parental sets up the view, then
 * creates the back button and the controller; the controller creates the other buttons and the
 * legal links, and draws the panels and the heading behind them.
 */
#include "game/parental/parent_control.hpp"

#include "game/audio/btnMusic.hpp"
#include "game/audio/btnSound.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/view_fit.hpp"
#include "game/lang/text_pictures.hpp"
#include "game/parental/btn_gallery.hpp"
#include "game/parental/btn_lang_menu.hpp"
#include "game/parental/btn_own_pictures.hpp"
#include "game/parental/legal_link.hpp"
#include "game/ui/btnBackParental.hpp"
#include "game/ui/btnOther.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
constexpr std::uint32_t heading_orange = 0x0073FF;  // #FF7300, red in the low byte
}

void create_parental(world& w) {
  setup_view(ctx(w));
  w.create<btnBackParental>(62, 50, -10);
  // The position is off the screen and has no effect on the drawing, which uses fixed coordinates.
  // Depth 0 keeps the panels behind the buttons at -2.
  w.create<parent_control>(-500, -500, 0);
}

void parent_control::on_create() {
  auto& c = ctx(*this);
  ramka_ = loadSprite(c, "UI/parental/ramka.png", "spr_parental_ramka");
  frame_ = loadSprite(c, "UI/parental/frame.png", "spr_parental_frame");
  auto& wd = w();
  auto& sound = wd.create<btnSound>(312, 192, -2);
  // The sound button holds the music button's handle, so the music button is created within this
  // line.
  sound.music = wd.create<btnMusic>(312, 272, -2).self();
  wd.create<btn_lang_menu>(312, 352, -2);
  wd.create<btnOther>(312, 432, -2);
  // The family's own pictures, in the right-hand frame above the legal links.
  wd.create<btn_own_pictures>(712, 180, -2);
  // The child's pictures: in the right half's panel, under its drawing.
  wd.create<btn_gallery>(712, 385, -2);
  const bool ios = c.gs.os_type == os_ios;
  auto& terms = wd.create<legal_link>(712, ios ? 462 : 445, -2);
  terms.key = "terms_of_use";
  // Looked up once for the current language; an empty address leaves a link that ignores presses.
  terms.address = c.svc().terms_address(c.gs.current_mod);
  auto& privacy = wd.create<legal_link>(712, ios ? 488 : 475, -2);
  privacy.key = "privacy_policy";
  privacy.address = c.svc().privacy_address(c.gs.current_mod);
}

void parent_control::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  // One sprite serves both halves, at the same x as their columns of buttons.
  if (r.sprite_exists(ramka_)) {
    r.draw_sprite(ramka_, 0, 312, 288);
    r.draw_sprite(ramka_, 0, 712, 288);
  }
  if (r.sprite_exists(frame_)) r.draw_sprite(frame_, 0, 712, 270);
  const int heading = text_picture(c.gs, "settings");
  if (heading >= 0 && r.sprite_exists(heading))
    r.draw_sprite_ext(heading, 0, 312, 110, 1, 1, 0, heading_orange, 1);
}

}  // namespace px
