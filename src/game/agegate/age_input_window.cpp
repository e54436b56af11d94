/*
 * Runs the age gate's panel from the first tap to the menu. While start is 1, both the panel and
 * the confirm button open the year list; choose() takes the list's pick and clears start, and from
 * then on the button leads to confirm(). Reopening the list only replaces the age, and the age is
 * not sent on until confirm() runs. Sound paused in on_create() stays paused until confirm()
 * resumes it.
 */
#include "game/agegate/age_input_window.hpp"

#include <chrono>
#include <cmath>
#include <string>

#include "game/agegate/age_font.hpp"
#include "game/agegate/age_input_confirm.hpp"
#include "game/agegate/age_input_controller.hpp"
#include "game/agegate/age_input_link.hpp"
#include "game/agegate/age_input_list.hpp"
#include "game/agegate/age_texts.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t black = 0x000000;
// The last age reported as not adult: 13 sends 0 and 14 sends 1.
constexpr int adult_above = 13;
constexpr int prompt_height = 130;

int text_sprite(game_context& c, std::string_view text, double size, int style, int width) {
  return c.text()._text_to_sprite(text, size, style, width);
}

// Resetting the index to no_sprite makes a second call on the same variable do nothing.
void delete_sprite(game_context& c, int& sprite) {
  if (sprite != no_sprite && c.gfx().sprite_exists(sprite)) c.gfx().sprite_delete(sprite);
  sprite = no_sprite;
}
}  // namespace

int current_year() {
  using namespace std::chrono;
  const year_month_day today{floor<days>(system_clock::now())};
  return static_cast<int>(today.year());
}

void age_input_window::on_create() {
  auto& c = ctx(*this);
  // Read once, so the list's rows and the year drawn on the panel count from the same number even
  // if the date turns over meanwhile.
  year = current_year();
  // Everything that sounds waits while a grown-up answers.
  c.sound().pause_all();
  send_event(c, "ads_counter", {"age_gate", "age_request"});

  const auto& texts = age_texts_for(c.gs.current_mod);
  white_ = resource_sprite(c, "spr_age_white_mask");
  select_ = resource_sprite(c, "spr_age_select");
  // Shrunk where a long language would run over the panel's top or the year frame.
  prompt_ = c.text().ums_resize(30, texts.prompt, 6, 800, prompt_height);

  auto& button = w().create<age_input_confirm>(x, y + 140, depth - 1);
  button.action = {self(), cmd_confirm_pressed};
  button.label = text_sprite(c, texts.confirm, 30, 6, 300);
  confirm_ = button.self();
  link_ = w().create<age_input_link>(x, y, depth - 1).self();
}

bool age_input_window::mt_hit(double px, double py) const {
  return std::abs(px - x) <= half_w && std::abs(py - y) <= half_h;
}

void age_input_window::on_mt_press() {
  // Only the first press before a release opens the list; press stays 1 until the global release
  // clears it.
  if (press == 0) open_list();
  press = 1;
}

void age_input_window::on_mt_global_release() {
  press = 0;
}

void age_input_window::on_command(int n) {
  if (n != cmd_confirm_pressed) return;
  if (start == 1)
    open_list();
  else
    confirm();
}

void age_input_window::open_list() {
  if (w().exists(list_)) return;
  auto& list = w().create<age_input_list>(x, y, depth - 10);
  list.open(self(), start == 1, age, year);
  list_ = list.self();
}

void age_input_window::choose(int chosen_age) {
  age = chosen_age;
  start = 0;
}

void age_input_window::confirm() {
  auto& c = ctx(*this);
  c.svc().ads->set_user_age(age);
  send_event(c, "ads_counter", {"age_gate", "age_input", age});
  send_event(c, "ads_counter", {"age_gate", "adult", age > adult_above ? 1 : 0});
  c.sound().resume_all();
  // The controller may not exist; the menu screen is then the way out.
  const auto* controller = run_long_entity<age_input_controller>(w());
  w().goto_screen(controller ? controller->NameRoomMenu : static_cast<int>(rm_menu));
  // Last, so that no line here touches the panel after it.
  w().destroy(*this);
}

void age_input_window::on_step() {
  // Hidden under an open list the pulse would only cost redraws.
  if (start == 1 && !w().exists(list_)) blink_c += 0.2;
}

void age_input_window::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  if (r.sprite_exists(white_))
    r.draw_sprite_stretched_ext(white_, 0, x - 450, y - 250, 900, 500, 0xFFFFFF, 1);
  r.draw_line(x - 80, y - 51, x + 78, y - 51, 5, black, 1);
  r.draw_line(x - 80, y + 50, x + 78, y + 50, 5, black, 1);
  // The sine swings between -1 and 1, so the frame pulses from clear to opaque; at 0.2 a step one
  // pulse takes about 31 steps. A chosen year holds it at 1.
  const double alpha = start == 1 ? 0.5 + 0.5 * std::sin(blink_c) : 1.0;
  if (r.sprite_exists(select_)) r.draw_sprite_ext(select_, 0, x, y, 1, 1, 0, 0xFFFFFF, alpha);
  if (r.sprite_exists(prompt_)) r.draw_sprite_ext(prompt_, 0, x, y - 180, 1, 1, 0, black, 1);
  draw_age_text(c, start == 1 ? "----" : std::to_string(year - age), x, y, black);
}

void age_input_window::on_destroy() {
  auto& c = ctx(*this);
  w().destroy(list_);
  w().destroy(confirm_);
  w().destroy(link_);
  // prompt_ was made for this panel and goes with it; white_ and select_ come from resource_sprite
  // and are left alone.
  delete_sprite(c, prompt_);
}

void age_input_window::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["start"] = start;
  out["age"] = age;
  out["press"] = press;
  out["year"] = year;
  out["list_open"] = w().exists(list_);
}

}  // namespace px
