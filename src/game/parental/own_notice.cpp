#include "game/parental/own_notice.hpp"

#include <glib.h>

#include "game/core/game_context.hpp"
#include "game/lang/loc_table.hpp"
#include "game/metrics/events.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t note_grey = 0x504a46;
constexpr std::uint32_t warn_red = 0x1c28b8;   // #B8281C
constexpr std::uint32_t link_blue = 0xFF6726;  // #2667FF, as the legal links
constexpr std::uint32_t card_cream = 0xE6F7FF;  // #FFF7E6
constexpr int text_width = 300;
constexpr double row_size = 13, gap = 2, path_gap = 4, inset = 8;
constexpr long longest_name = 24;

// A long file name keeps its start and its end (the type), the middle elided.
std::string short_name(const std::string& name) {
  if (!g_utf8_validate(name.data(), gssize(name.size()), nullptr)) return name;
  const long n = g_utf8_strlen(name.c_str(), -1);
  if (n <= longest_name) return name;
  const char* head_end = g_utf8_offset_to_pointer(name.c_str(), longest_name - 10);
  const char* tail = g_utf8_offset_to_pointer(name.c_str(), n - 9);
  return std::string(name.c_str(), head_end) + "…" + tail;
}

}  // namespace

std::string own_problem_line(const std::string& file, const std::string& text_key,
                             const std::string& text_value, const std::string& lang) {
  localisation loc;
  ums_scr_loc_text(loc, lang);
  const std::string reason = ums_get_loc_text(loc, text_key.empty() ? "own_unreadable" : text_key, text_value);
  return short_name(file) + ": " + reason;
}

void own_notice::on_create() {
  mt_enable = 1;
  make_texts();
}

void own_notice::drop_texts() {
  auto& r = ctx(*this).gfx();
  for (int s : rows_)
    if (s >= 0 && r.sprite_exists(s)) r.sprite_delete(s);
  rows_.clear();
  lines_.clear();
  for (int* s : {&where_, &more_}) {
    if (*s >= 0 && r.sprite_exists(*s)) r.sprite_delete(*s);
    *s = -1;
  }
}

void own_notice::make_texts() {
  drop_texts();
  auto& c = ctx(*this);
  auto& t = c.text();
  auto& r = c.gfx();
  const auto& own = c.find<own_pictures>();
  shown = more = 0;
  generation_ = own.generation();
  const std::string& lang = c.gs.current_mod;
  // The folder's place as it is: parents need it to find the folder themselves.
  where_ = t.ums_resize(14, own.folder().string(), text::style_regular, text_width, 34);
  if (where_ >= 0) t.text_sprite_align(where_, 1, 0);
  const auto& problems = own.problems();
  const int n = static_cast<int>(problems.size());
  if (n == 0) return;
  if (first >= n) first = 0;
  const double list_top = y + top + inset + (where_ >= 0 ? r.sprite_height(where_) : 0) + path_gap;
  localisation loc;
  ums_scr_loc_text(loc, lang);
  // The arrow points the way the language reads.
  const bool rtl = lang == "ar" || lang == "fa" || lang == "he";
  const auto link_text = [&](int count) {
    return ums_get_loc_text(loc, "own_more", std::to_string(count)) + (rtl ? " ‹" : " ›");
  };
  // The link's height in this language's script, measured with the largest count it can show.
  double link_h = 0;
  if (const int probe = t._text_to_sprite(link_text(n), row_size + 1, text::style_link, text_width); probe >= 0) {
    link_h = r.sprite_height(probe);
    r.sprite_delete(probe);
  }
  const double room = y + bottom - 3 - list_top;
  double used = 0;
  for (int i = first; i < n; ++i) {
    const auto& p = problems[static_cast<std::size_t>(i)];
    const std::string line = own_problem_line(p.file, p.text_key, p.text_value, lang);
    int s = t._text_to_sprite(line, row_size, text::style_regular, text_width);
    if (s < 0) continue;
    const double h = r.sprite_height(s);
    const bool last = i == n - 1 && first == 0;
    const double need = used + h + (last ? 0 : link_h);
    if (need > room && !rows_.empty()) {
      r.sprite_delete(s);
      break;
    }
    if (need > room) {
      // Not even one fits as it is: the one shown is made smaller.
      r.sprite_delete(s);
      s = t.ums_resize(row_size, line, text::style_regular, text_width, static_cast<int>(room - link_h));
      if (s < 0) break;
    }
    t.text_sprite_align(s, 1, 0);
    rows_.push_back(s);
    lines_.push_back(line);
    used += r.sprite_height(s) + gap;
  }
  shown = static_cast<int>(rows_.size());
  more = n - shown;
  if (more > 0) {
    more_ = t._text_to_sprite(link_text(more), row_size + 1, text::style_link, text_width);
    if (more_ >= 0) t.text_sprite_align(more_, 1, 0);
    // At the card's foot, so that it stays under the finger from one page to the next.
    more_y_ = y + bottom - 3 - link_h;
  }
}

void own_notice::on_step() {
  // The start-up import may still be bringing pictures in while parents look.
  if (ctx(*this).find<own_pictures>().generation() != generation_) {
    first = 0;
    make_texts();
  }
}

bool own_notice::mt_hit(double px, double py) const {
  return more_ >= 0 && px >= x - half_width && px < x + half_width && py >= more_y_ - 3 &&
         py < more_y_ + 20;
}

void own_notice::on_mt_press() {
  if (more <= 0) return;
  // The next ones; after the last, the first again.
  first = first + shown >= shown + more ? 0 : first + shown;
  make_texts();
  send_event_1st(ctx(*this), "new_mnt", {"press", "own_pictures_more"});
}

void own_notice::on_draw() {
  auto& r = ctx(*this).gfx();
  r.draw_rectangle(x - half_width, y + top, x + half_width, y + bottom, card_cream, 1);
  double at = y + top + inset;
  if (where_ >= 0 && r.sprite_exists(where_)) {
    r.draw_sprite_ext(where_, 0, x, at, 1, 1, 0, note_grey, 1);
    at += r.sprite_height(where_) + path_gap;
  }
  for (int s : rows_) {
    if (!r.sprite_exists(s)) continue;
    r.draw_sprite_ext(s, 0, x, at, 1, 1, 0, warn_red, 1);
    at += r.sprite_height(s) + gap;
  }
  if (more_ >= 0 && r.sprite_exists(more_)) r.draw_sprite_ext(more_, 0, x, more_y_, 1, 1, 0, link_blue, 1);
}

void own_notice::on_destroy() {
  drop_texts();
  mtObj::on_destroy();
}

void own_notice::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["first"] = first;
  out["shown"] = shown;
  out["more"] = more;
  out["lines"] = lines_;
  if (more_ >= 0) out["link_y"] = more_y_;
}

}  // namespace px
