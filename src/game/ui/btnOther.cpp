#include "game/ui/btnOther.hpp"

#include <algorithm>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/lang/text_pictures.hpp"
#include "game/metrics/events.hpp"
#include "game/ui/dialogs.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
constexpr std::uint32_t label_green = 0x007400;  // red 0, green 116, blue 0

}  // namespace

void btnOther::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  sprite_index = resource_sprite(c, "spr_btn_other_games");
  btn_auto_align = 0;
  if (c.gs.rate == 1) {
    c.gs.rate = 0;
    arm(tm_rate, 20);
  }
}

void btnOther::on_timer(int n) {
  if (n != tm_rate) return;
  auto& c = ctx(*this);
  // iOS asks its own extension without arguments; everywhere the rating prompt does the same.
  c.svc().rating->Rate_new();
}

void btnOther::on_action() {
  auto& c = ctx(*this);
  // The desktop's page ships with the game and opens without a network; a store needs one.
  if (c.svc().phone() && !c.svc().network_up()) {
    open_dialog(c, "no_inet", c.gs.view_x + c.gs.game_width / 2,
                c.gs.view_y + c.gs.game_height / 2);
    return;
  }
  // The store of config.json on phones, the game's own page on the desktop, through the
  // checked opener: never a shell.
  c.svc().addresses->open(c.svc().store_page(c.gs.current_mod));
  send_event_1st(c, "new_mnt", {"press", "other_games"});
}

void btnOther::on_draw() {
  btn::on_draw();
  auto& r = ctx(*this).gfx();
  const int label = text_picture(ctx(*this).gs, "other_games");
  if (label < 0 || !r.sprite_exists(label)) return;
  // Centred on its own origin, 20 units right of the button's centre (inside the pill).
  r.draw_sprite_ext(label, 0, x + 20, y, 1, 1, 0, label_green, 1);
}

}  // namespace px
