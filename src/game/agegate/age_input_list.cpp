/*
 * A scrolling list of years from which an age is chosen. After creation, open must be called to
 * set the rows and make the title and the two buttons. Touches go to the motion object m, whose
 * age and offset decide what is drawn; the buttons' commands come back to on_command, which hands
 * the chosen age to the owning panel or just closes the list.
 */
#include "game/agegate/age_input_list.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/agegate/age_font.hpp"
#include "game/agegate/age_input_btn.hpp"
#include "game/agegate/age_input_window.hpp"
#include "game/agegate/age_texts.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t grey = 0x808080;
constexpr double label_room = 110;  // (260 - a gap of 40) / 2
constexpr double backdrop_w = 900, backdrop_h = 500;

int touch_unit(double v) {
  return static_cast<int>(std::lround(v));
}

void delete_sprite(game_context& c, int& sprite) {
  if (sprite != no_sprite && c.gfx().sprite_exists(sprite)) c.gfx().sprite_delete(sprite);
  sprite = no_sprite;
}
}  // namespace

void age_input_list::on_create() {
  auto& c = ctx(*this);
  grey_ = resource_sprite(c, "spr_age_grey_mask");
  window_ = resource_sprite(c, "spr_age_window");
}

void age_input_list::open(handle owner, bool first, int chosen_age, int current_year) {
  auto& c = ctx(*this);
  panel_ = owner;
  year = current_year;
  first_choose = first ? 1 : 0;
  // Rows run from 0 to total_years inclusive. The first choice has one more row for the dashes, so
  // both cases offer ages 0 to 120.
  m.total_years = first ? 121 : 120;
  // A first choice starts on the dashes, where OK does nothing until another row is picked.
  // Otherwise there is no dash row and the age is itself the row number.
  m.place(first ? dash_row : chosen_age);

  const auto& texts = age_texts_for(c.gs.current_mod);
  title_ = c.text()._text_to_sprite(texts.title, 60, 5, 300);
  auto make = [&](std::string_view text, int style, double bx, int align, double lx, int cmd) {
    auto& b = w().create<age_input_btn>(bx, y + 155, depth - 1);
    b.label = c.text()._text_to_sprite(text, 30, style, 300);
    if (c.gfx().sprite_exists(b.label)) {
      // Each label has its half of the 260 between the outer ends, less a clear gap.
      const double w = c.gfx().sprite_width(b.label);
      // A label 220 wide is scaled by 0.5 to 110, while one 80 wide keeps its size. The inner max
      // prevents a division by zero.
      b.label_scale = std::min(1.0, label_room / std::max(w, 1.0));
      b.label_w = w * b.label_scale;
    }
    b.align = align;
    b.label_x = lx;
    b.action = {self(), cmd};
    return b.self();
  };
  cancel_ = make(texts.cancel, 4, x - 85, 0, x - 130, cmd_cancel);
  ok_ = make(texts.ok, 5, x + 85, 1, x + 130, cmd_ok);
}

std::string age_input_list::row_text(int k) const {
  if (first_choose == 1 && k == dash_row) return "----";
  // Rows past the dashes are shifted by one so that no year is lost. With year 2024 and a dash row
  // of 20, row 19 reads 2005 and row 21 reads 2004.
  if (first_choose == 1 && k > dash_row) return std::to_string(year - k + 1);
  return std::to_string(year - k);
}

// Undoes the shift made in row_text, so that year minus this age is the number shown; -1 means the
// dashes are in the centre.
int age_input_list::centre_age() const {
  if (first_choose == 0) return m.age;
  if (m.age == dash_row) return -1;
  return m.age > dash_row ? m.age - 1 : m.age;
}

bool age_input_list::mt_hit(double px, double py) const {
  // The whole backdrop takes the touch, not just the window, so on_mt_press has to narrow it to
  // the rows.
  return std::abs(px - x) <= backdrop_w / 2 && std::abs(py - y) <= backdrop_h / 2;
}

void age_input_list::on_mt_press() {
  // Only a press on the rows scrolls them.
  if (std::abs(mt_mouse_x - x) > 90 || std::abs(mt_mouse_y - y) > 100) return;
  m.press(touch_unit(mt_mouse_x), touch_unit(mt_mouse_y));
}

void age_input_list::on_mt_global_release() {
  // Release gets the height relative to the list's centre, whereas press and step get the mouse
  // position unchanged.
  m.release(touch_unit(mt_mouse_y - y));
}

void age_input_list::on_step() {
  m.step(touch_unit(mt_mouse_x), touch_unit(mt_mouse_y));
}

void age_input_list::on_command(int n) {
  if (n == cmd_cancel) {
    w().destroy(*this);
  } else if (n == cmd_ok) {
    // OK is ignored until the motion has ended, so the age passed on is that of a settled row.
    // Cancel has no such wait.
    if (m.md || m.scroll_speed != 0) return;
    const int chosen = centre_age();
    if (chosen < 0) return;
    // The panel is looked up by handle at this moment; if it is gone, the choice is dropped and
    // the list still closes.
    if (auto* p = w().get_as<age_input_window>(panel_)) p->choose(chosen);
    w().destroy(*this);
  }
}

void age_input_list::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  if (r.sprite_exists(grey_))
    r.draw_sprite_stretched_ext(grey_, 0, x - backdrop_w / 2, y - backdrop_h / 2, backdrop_w,
                                backdrop_h, 0xFFFFFF, 1);
  if (r.sprite_exists(window_)) r.draw_sprite(window_, 0, x, y);
  if (r.sprite_exists(title_)) r.draw_sprite_ext(title_, 0, x, y - 180, 1, 1, 0, 0xFFFFFF, 1);

  // The rows fade out towards the edges of their window.
  const int previous = r.shader_current();
  r.shader_set(r.shader("shd_rectCutOutSmooth"));
  r.set_uniform_f("v_rect", static_cast<float>(x - 90), static_cast<float>(y - 75),
                  static_cast<float>(x + 90), static_cast<float>(y + 105));
  r.set_uniform_f("f_border", 20);
  // Two rows either side of the centre are enough to fill the cut-out; near the ends, rows that do
  // not exist are skipped.
  for (int k = m.age - 2; k <= m.age + 2; ++k) {
    if (k < 0 || k > m.total_years) continue;
    draw_age_text(c, row_text(k), x, y + age_list_motion::space * k - m.offset,
                  k == m.age ? black : grey);
  }
  // Restored before the two lines are drawn, so they are not faded with the rows.
  r.shader_set(previous);
  r.draw_line(x - 70, y - 41, x + 68, y - 41, 4, black, 1);
  r.draw_line(x - 70, y + 40, x + 68, y + 40, 4, black, 1);
}

void age_input_list::on_destroy() {
  // The buttons are separate entities and would outlive the list if not destroyed here; each
  // deletes its own label.
  w().destroy(cancel_);
  w().destroy(ok_);
  delete_sprite(ctx(*this), title_);
}

void age_input_list::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["first_choose"] = first_choose;
  out["total_years"] = m.total_years;
  out["age"] = m.age;
  out["offset"] = m.offset;
  out["scroll_speed"] = m.scroll_speed;
  out["md"] = m.md;
  out["scroll"] = m.scroll;
  out["centre"] = row_text(m.age);
}

}  // namespace px
