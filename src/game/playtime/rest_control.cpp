/*
 * Builds and draws the resting screen: a night picture and the parents' button. The picture is
 * loaded and the goodbye started on creation; after that each step only moves the phase that
 * drawing turns into an alpha.
 */
#include "game/playtime/rest_control.hpp"

#include <cmath>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/playtime/btnRestParents.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void rest_control::on_create() {
  auto& c = ctx(*this);
  x = 512;
  y = 287.5;
  track_back_key = 1;
  night = loadSprite(c, "UI/rest/night.png", "spr_rest_night");
  c.voices().play("goodbye", 5);
}

// One full breath takes 2 pi / 0.02, about 314 steps, a little over five seconds at 60 steps a
// second.
void rest_control::on_step() { twinkle += 0.02; }

void rest_control::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  if (!r.sprite_exists(night)) return;
  // The picture covers the widest visible area; a slow breath of light keeps it alive.
  const double cx = c.gs.view_x + c.gs.game_width / 2;
  const double cy = c.gs.view_y + c.gs.game_height / 2;
  // The larger ratio fills the view both ways and lets the other side run over: a 1024 by 576 view
  // and a 2048 by 768 picture give 0.5 and 0.75, so 0.75 is used.
  const double cover = std::max(c.gs.game_width / r.sprite_width(night),
                                c.gs.game_height / r.sprite_height(night));
  r.draw_sprite_ext(night, 0, cx, cy, cover, cover, 0, 0xFFFFFF,
                    0.92 + 0.08 * std::sin(twinkle));
}

void rest_control::describe(nlohmann::json& out) const { out["night"] = night; }

void create_rest_screen(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  w.create<rest_control>(512, 287.5, 1);
  w.create<btnRestParents>(62, 50, -1);
}

}  // namespace px
