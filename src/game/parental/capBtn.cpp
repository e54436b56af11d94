#include "game/parental/capBtn.hpp"

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/view_fit.hpp"
#include "game/parental/captcha.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void capBtn::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  sprite_index = loadSprite(c, "UI/captcha/captcha_button.png", "spr_btn_captcha");
  digits_ = resource_sprite(c, "spr_capt_btn_digit");
  btn_auto_align = 0;
  // Measured from the visible left edge, so fix_pos keeps it under the panel on any display.
  xstart = x - c.gs.view_x;
}

// They keep their place when the visible area moves.
void capBtn::on_end_step() {
  fix_pos(*this);
}

void capBtn::on_draw() {
  btn::on_draw();
  auto& r = ctx(*this).gfx();
  if (r.sprite_exists(digits_))
    r.draw_sprite_ext(digits_, number, x, y, image_xscale, image_yscale, 0, gfx::c_white, 1);
}

void capBtn::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["number"] = number;
}

}  // namespace px
