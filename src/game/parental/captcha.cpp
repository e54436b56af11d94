/*
 * Runs a small arithmetic gate. Creation draws the task, then builds a screen locker, a close
 * button and four answer buttons, each sending its command back to the gate. A right digit runs
 * the caller's success command; a wrong digit or a close runs the failure command, if one was
 * given. Either way the gate then removes its parts and itself, so there is one try per gate.
 */
#include "game/parental/captcha.hpp"

#include <algorithm>
#include <vector>

#include "game/audio/fsnd.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "game/parental/capBtn.hpp"
#include "game/ui/btn_close.hpp"
#include "game/ui/screen_locker.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void open_captcha(game_context& c, handle caller, int success_ev, int failure_ev) {
  // Above everything on the screen, dialogs included.
  int top = 0;
  // Lower depths lie on top. The search starts from 0, so the gate stands at -20 or lower: with a
  // lowest depth of -10 it gets -30.
  for (entity* e : c.w().entities()) top = std::min(top, e->depth);
  // The caller's commands are known before the gate builds its parts.
  auto& gate = c.w().create<captcha>(512, 287, top - 20);
  gate.caller = caller;
  gate.success_ev = success_ev;
  gate.failure_ev = failure_ev;
}

void captcha::on_create() {
  auto& c = ctx(*this);
  panel_ = loadSprite(c, "UI/dlg/spr_dlg.png", "spr_dlg");
  field_ = loadSprite(c, "UI/captcha/pole.png", "spr_captcha_question");
  digits_ = resource_sprite(c, "spr_capt_digit");
  bar_ = resource_sprite(c, "spr_minus");
  // Must come before the buttons are built, since they take their digits from answers.
  draw_task();

  auto& locker = w().create<screen_locker>(0, 0);
  // One behind the gate and above the rest of the screen; the buttons stand one in front.
  locker.depth = depth + 1;
  locker.action = {self(), cmd_close};
  locker_ = locker.self();

  auto& r = c.gfx();
  const double half_w = r.sprite_exists(panel_) ? r.sprite_width(panel_) / 2.0 : 250;
  const double half_h = r.sprite_exists(panel_) ? r.sprite_height(panel_) / 2.0 : 150;
  auto& close = w().create<btn_close>(x + half_w - 30, y - half_h + 15, depth - 1);
  close.action = {self(), cmd_close};
  close_ = close.self();

  for (std::size_t i = 0; i < answers.size(); ++i) {
    auto& b = w().create<capBtn>(x - 180 + 120 * static_cast<double>(i), y + 70, depth - 1);
    b.number = answers[i];
    b.action = {self(), cmd_answer + b.number};
    buttons_[i] = b.self();
  }
}

// Leaves num3 as the expected answer in both kinds of task. With 7 and 3 drawn, num1 is 4: a sum
// shows 4 + 3 and expects 7, a difference swaps and shows 7 - 3 and expects 4.
void captcha::draw_task() {
  auto& rng = w().rng();
  adding = rng.irandom(1);
  num3 = 2 + rng.irandom(7);         // 2..9
  num2 = 1 + rng.irandom(num3 - 2);  // 1..num3-1
  num1 = num3 - num2;
  // A difference reads num1 - num2 with the sum as num1; its answer is the former num1.
  if (adding == 0) std::swap(num1, num3);
  std::vector<int> list{num3};
  // Digits already in the list are drawn again, so the four answers differ and just one is right.
  while (list.size() < 4) {
    const int d = rng.irandom(9);
    if (std::find(list.begin(), list.end(), d) == list.end()) list.push_back(d);
  }
  rng.shuffle(list);
  std::copy(list.begin(), list.end(), answers.begin());
}

void captcha::answer(int number) {
  otvet = number;
  auto& c = ctx(*this);
  if (otvet == num3) {
    send_event_1st(c, "other", {"pc_captcha", "solve", "1"});
    w().run_command(caller, success_ev);
    remove_parts();
  } else {
    send_event_1st(c, "other", {"pc_captcha", "solve", "0"});
    fail();
  }
}

void captcha::on_command(int n) {
  if (n == cmd_close) fail();
  // Commands 10 to 19 carry the digits 0 to 9; cmd_close is 1 and falls outside.
  if (n >= cmd_answer && n <= cmd_answer + 9) answer(n - cmd_answer);
}

void captcha::fail() {
  if (failure_ev >= 0) w().run_command(caller, failure_ev);
  // A line still speaking (the parents' corner) stops with a failed gate.
  for (auto* line : w().all<fsnd>()) line->stop();
  remove_parts();
}

void captcha::remove_parts() {
  for (const handle h : buttons_) w().destroy(h);
  w().destroy(locker_);
  w().destroy(close_);
  if (alive()) w().destroy(*this);
}

// Goes over the same handles as remove_parts, so the parts also go when the gate is destroyed some
// other way.
void captcha::on_destroy() {
  for (const handle h : buttons_) w().destroy(h);
  w().destroy(locker_);
  w().destroy(close_);
}

void captcha::on_draw() {
  auto& r = ctx(*this).gfx();
  if (r.sprite_exists(panel_)) r.draw_sprite(panel_, 0, x, y);
  if (r.sprite_exists(field_)) r.draw_sprite(field_, 0, x, y - 50);
  if (r.sprite_exists(digits_)) {
    r.draw_sprite(digits_, num1, x - 114, y - 49);
    r.draw_sprite(digits_, num2, x - 1, y - 49);
  }
  // The field shows a minus; the bar turned across it makes the plus.
  if (adding == 1 && r.sprite_exists(bar_))
    r.draw_sprite_ext(bar_, 0, x - 56, y - 49, 1, 1, 90, gfx::c_white, 1);
}

void captcha::describe(nlohmann::json& out) const {
  out["adding"] = adding;
  out["num1"] = num1;
  out["num2"] = num2;
  out["num3"] = num3;
  out["otvet"] = otvet;
  out["answers"] = answers;
}

}  // namespace px
