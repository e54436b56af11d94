/*
 * Supplies the captcha as the game's parental gate and registers the parental screen with the
 * world. A callback given to the gate goes on to the captcha as its target and command, and the
 * gate counts as showing while a captcha entity exists.
 */
#include "game/parental/register_parental.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/own/own_pictures.hpp"
#include "game/parental/captcha.hpp"
#include "game/parental/parent_control.hpp"
#include "game/ui/parental_gate.hpp"

namespace px {

namespace {
class captcha_gate final : public parental_gate {
 public:
  explicit captcha_gate(game_context& c) : c_(c) {}
  void open(callback passed) override { open_captcha(c_, passed.target, passed.command); }
  bool showing() const override { return c_.w().first<class captcha>() != nullptr; }

 private:
  game_context& c_;
};
}  // namespace

void register_parental(game_context& c) {
  c.provide<parental_gate>(c.make_provided<captcha_gate>(c));
  c.w().register_screen(rm_parental, "parental", create_parental);
  c.require<own_pictures>("the own pictures (their folder button)");
}

}  // namespace px
