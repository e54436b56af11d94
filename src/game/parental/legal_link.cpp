#include "game/parental/legal_link.hpp"

#include "game/core/game_context.hpp"
#include "game/lang/text_pictures.hpp"
#include "game/metrics/events.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
constexpr std::uint32_t link_blue = 0xFF6726;  // #2667FF, red in the low byte
}

bool legal_link::mt_hit(double px, double py) const {
  return px >= x - 130 && px < x + 130 && py >= y - 13 && py < y + 13;
}

void legal_link::on_mt_press() {
  if (address.empty() || timer[tm_open] > 0) return;
  arm(tm_open, 1);
}

void legal_link::on_timer(int n) {
  if (n != tm_open) return;
  auto& c = ctx(*this);
  // The platform's address (the game's own page on the desktop), through the checked opener
  // only: never a shell.
  c.svc().addresses->open(address);
  send_event_1st(c, "new_mnt", {"press", key, "rm_parental"});
}

void legal_link::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  const int text = text_picture(c.gs, key);
  if (text >= 0 && r.sprite_exists(text)) r.draw_sprite_ext(text, 0, x, y, 1, 1, 0, link_blue, 1);
}

void legal_link::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["key"] = key;
  out["address"] = address;
}

}  // namespace px
