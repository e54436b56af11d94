#include "game/core/app_control.hpp"

#include <array>
#include <cmath>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr int frames_per_second = 60;

constexpr std::array<const char*, 5> first_greetings = {
    "coloring_comeback_1", "coloring_comeback_2", "coloring_comeback_3", "coloring_hello_1",
    "coloring_hello_2"};
constexpr std::array<const char*, 2> language_greetings = {"coloring_hello_1", "coloring_hello_2"};

hello_receiver* menu_receiver(world& w) {
  for (entity* e : w.entities())
    if (auto* r = dynamic_cast<hello_receiver*>(e)) return r;
  return nullptr;
}
}  // namespace

void app_control::on_create() {
  persistent = true;
  depth = -200;
  first_start = 1;
  showCoords = 0;
  width = 200;
  height = 100;
  brd = 4;
  auto& c = ctx(*this);
  c.gs.room_pre = no_screen;
  c.gs.rate = 1;
  c.gs.spr_text.clear();
  command(cmd_rebuild);
  arm(tm_ads, frames_per_second);
}

void app_control::on_command(int n) {
  if (n != cmd_rebuild) return;
  auto& c = ctx(*this);
  c.find<app_control_links>().rebuild_texts(c);
}

void app_control::on_timer(int n) {
  if (n != tm_ads) return;
  ctx(*this).find<app_control_links>().create_ad_mediation(w());
}

void app_control::on_screen_start() {
  // A menu that leaves at once (the age gate's detour) is not an entry: the greeting and the
  // first-entrance report wait for the menu that stays.
  if (w().current_screen() == rm_menu && !w().pending_screen()) greet();
}

void app_control::greet() {
  auto& c = ctx(*this);
  // The menu right after the introduction says the introduction's last line instead.
  if (!c.settings().pixt_intro() && c.gs.intro_done == 0) {
    const char* line = nullptr;
    if (first_start == 1) {
      line = first_greetings[static_cast<std::size_t>(w().rng().irandom(4))];
      c.find<app_control_links>().report_first_entrance(c);
    } else if (c.gs.hello == 1) {
      line = language_greetings[static_cast<std::size_t>(w().rng().irandom(1))];
    }
    if (line) {
      if (auto* menu = menu_receiver(w()))
        menu->hello = line;
      else
        log_line(std::string("app_control: no menu controller for the greeting ") + line);
    }
  }
  c.gs.hello = 0;
  first_start = 0;
}

void app_control::on_screen_end() {
  if (w().current_screen() == rm_langSel) command(cmd_rebuild);
}

void app_control::on_step() {
  auto& c = ctx(*this);
  // A layout aid for the desktop build only.
  if (c.gs.os_type == os_windows && c.input().key_pressed(key::end)) showCoords = 1 - showCoords;
}

void app_control::on_draw_end() {
  if (showCoords != 1) return;
  auto& c = ctx(*this);
  double px = 0, py = 0;
  c.input().touch_layout(0, px, py);
  auto& r = c.gfx();
  const double l = px + brd, t = py + brd, rt = px + width - 2 * brd, b = py + height - 2 * brd;
  r.draw_rectangle(l, t, rt, b, 0x000000, 0.4);
  r.draw_rectangle(l, t, rt, b, 0x000000, 1, true);
  const std::string text = "x:" + std::to_string(static_cast<long long>(std::floor(px))) +
                           "\ny:" + std::to_string(static_cast<long long>(std::floor(py)));
  // White with a black outline: the outline is the text drawn one unit off on each side.
  constexpr double scale = 0.6;
  const double tx = px + 9, ty = py + 9;
  for (const auto& [dx, dy] :
       std::array<std::pair<double, double>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}})
    r.draw_debug_text(tx + dx, ty + dy, text, 0x000000, 1, scale);
  r.draw_debug_text(tx, ty, text, 0xFFFFFF, 1, scale);
}

void app_control::describe(nlohmann::json& out) const {
  out["first_start"] = first_start;
  out["showCoords"] = showCoords;
}

}  // namespace px
