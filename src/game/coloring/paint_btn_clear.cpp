/*
 * Gives one button two uses: a short press acts once, a hold acts again and again until release.
 * press marks the hold and count_clear its frames; on_step repeats the action during the hold, and
 * on_action reads the count afterwards to tell the two apart.
 */
#include "game/coloring/paint_btn_clear.hpp"

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void paint_btn_clear::on_create() {
  btn::on_create();
  sprite_index = loadSprite(ctx(*this), "coloring/btn_clear.png", "spr_btn_clear");
  btn_sfx = 0;
  btn_auto_align = 0;
}

void paint_btn_clear::on_command(int n) {
  if (n == cmd_activate) {
    active = 1;
    return;
  }
  if (n == cmd_deactivate) {
    active = 0;
    if (press == 1) end_hold();  // held: nothing left to take off
    return;
  }
  btn::on_command(n);
}

void paint_btn_clear::on_mt_press() {
  if (active == 0 || press == 1 || btn_frozen == 1) return;
  auto& c = ctx(*this);
  send_event_1st(c, "other", {"coloring_tap_btn", scene_metric_name(c), "clear"});
  press = 1;
  count_clear = 0;
  btn::on_mt_press();
}

void paint_btn_clear::end_hold() {
  ctx(*this).sound().stop(cue::paint_clear_long);
  press = 0;
}

void paint_btn_clear::on_step() {
  if (press == 1) {
    ++count_clear;
    // Acts on every fourth frame, at counts divisible by 4, so the first comes up to three frames
    // after hold_start.
    if (count_clear >= hold_start && count_clear % 4 == 0) {
      auto& c = ctx(*this);
      // Checked at each repeat so that the loop is started once and not stacked; end_hold stops
      // it.
      if (!c.sound().is_playing(cue::paint_clear_long) && c.gs.sound != 0)
        c.effects().snd(cue::paint_clear_long, {.loop = true, .in_session = false});
      act();
    }
    // Held, the squeeze stays at its deepest.
    if (press == 1 && btn_pos >= 0.5) btn_pos = 0.5;
  }
  btn::on_step();
}

void paint_btn_clear::on_mt_global_release() {
  if (press != 1) return;
  end_hold();
  mt_enable = 0;  // until the squeeze ends and the action runs
}

void paint_btn_clear::on_action() {
  mt_enable = 1;
  // The count still stands from the press just ended; a long hold has already acted in on_step.
  if (count_clear < hold_start) {
    ctx(*this).effects().snd(cue::paint_clear);
    act();
  }
}

void paint_btn_clear::on_draw() { draw_button(active != 1); }

void paint_btn_clear::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["active"] = active;
  out["press"] = press;
  out["count_clear"] = count_clear;
}

}  // namespace px
