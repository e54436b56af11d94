/*
 * Holds the resting screen together with the button that leaves it. The button hands its own
 * handle and a command number to the parental gate, and that command coming back grants more play
 * time and opens the menu. Until then the picture only breathes in light, from a phase that
 * on_step advances and on_draw reads.
 */
#include "game/playtime/rest_screen.hpp"

#include <cmath>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/metrics/events.hpp"
#include "game/playtime/play_clock.hpp"
#include "game/ui/parental_gate.hpp"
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

void rest_control::on_step() { twinkle += 0.02; }

void rest_control::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  // Leaving here without a picture also avoids the divisions by its size below.
  if (!r.sprite_exists(night)) return;
  // The picture covers the widest visible area; a slow breath of light keeps it alive.
  const double cx = c.gs.view_x + c.gs.game_width / 2;
  const double cy = c.gs.view_y + c.gs.game_height / 2;
  const double cover = std::max(c.gs.game_width / r.sprite_width(night),
                                c.gs.game_height / r.sprite_height(night));
  // The sine swings alpha between 0.84 and 1, so the picture dims a little but never fades out.
  r.draw_sprite_ext(night, 0, cx, cy, cover, cover, 0, 0xFFFFFF,
                    0.92 + 0.08 * std::sin(twinkle));
}

void rest_control::describe(nlohmann::json& out) const { out["night"] = night; }

void btnRestParents::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_parents");
}

void btnRestParents::on_action() {
  auto& c = ctx(*this);
  captcha(c, self(), cmd_gate_passed);
  send_event_1st(c, "other", {"pc_captcha", "enter", c.gs.run_time});
}

void btnRestParents::on_command(int n) {
  if (n == cmd_gate_passed) {
    auto& c = ctx(*this);
    // The menu opens whether or not a clock is found. When there is one, the grant must go with
    // the room change, as a clock left resting leads back to this screen.
    if (auto* clock = w().first<play_clock>()) clock->grant();
    room_goto_ext(c, rm_menu, 0, 1);
    return;
  }
  btn::on_command(n);
}

void create_rest_screen(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  w.create<rest_control>(512, 287.5, 1);
  w.create<btnRestParents>(62, 50, -1);
}

}  // namespace px
