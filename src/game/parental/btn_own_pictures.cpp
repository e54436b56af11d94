#include "game/parental/btn_own_pictures.hpp"

#include <array>
#include <string_view>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/address_opener.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t label_green = 0x007400;
constexpr std::uint32_t note_grey = 0x504a46;
constexpr std::uint32_t warn_red = 0x1c28b8;  // #B8281C
constexpr std::uint32_t card_cream = 0xE6F7FF;  // #FFF7E6
constexpr int max_listed = 3;

struct label_row {
  std::string_view lang, text;
};
constexpr std::array<label_row, 22> labels = {{
    {"en", "My pictures"},     {"ru", "Мои картинки"},   {"ar", "صوري"},
    {"de", "Eigene Bilder"},   {"es", "Mis dibujos"},    {"fa", "نقاشی‌های من"},
    {"fr", "Mes images"},      {"he", "התמונות שלי"},    {"hi", "मेरी तस्वीरें"},
    {"id", "Gambarku"},        {"it", "I miei disegni"}, {"ja", "じぶんの え"},
    {"ko", "내 그림"},          {"nl", "Mijn plaatjes"},  {"pl", "Moje obrazki"},
    {"pt", "Os meus desenhos"}, {"ro", "Desenele mele"}, {"th", "รูปของฉัน"},
    {"tr", "Resimlerim"},      {"uk", "Мої малюнки"},    {"vi", "Tranh của tôi"},
    {"zh", "我的图画"},
}};

}  // namespace

std::string own_pictures_label(const std::string& lang) {
  for (const auto& l : labels)
    if (l.lang == lang) return std::string(l.text);
  return std::string(labels[0].text);
}

void btn_own_pictures::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_own_pictures");
  btn_auto_align = 0;
  make_texts();
}

void btn_own_pictures::make_texts() {
  auto& c = ctx(*this);
  auto& t = c.text();
  const auto& own = c.find<own_pictures>();
  label_ = t.ums_resize(26, own_pictures_label(c.gs.current_mod), text::style_label, 170, 40);
  if (label_ >= 0) t.text_sprite_align(label_, 1, 1);
  // The folder's place is shown as it is: parents need it to find the folder themselves.
  where_ = t.ums_resize(15, own.folder().string(), text::style_regular, 300, 40);
  if (where_ >= 0) t.text_sprite_align(where_, 1, 0);
  notice_text_.clear();
  const auto& problems = own.problems();
  for (std::size_t i = 0; i < problems.size() && i < max_listed; ++i)
    notice_text_ += (i ? "\n" : "") + problems[i].file + ": " + problems[i].reason;
  if (problems.size() > max_listed)
    notice_text_ += "\n+ " + std::to_string(problems.size() - max_listed);
  if (!notice_text_.empty()) {
    notice_ = t.ums_resize(14, notice_text_, text::style_regular, 300, 70);
    if (notice_ >= 0) t.text_sprite_align(notice_, 1, 0);
  }
}

void btn_own_pictures::on_action() {
  auto& c = ctx(*this);
  const auto& own = c.find<own_pictures>();
  // Through the checked opener, as a file:// address: never a shell.
  if (c.svc().addresses->open_folder(own.folder().string())) ++opened;
  send_event_1st(c, "new_mnt", {"press", "own_pictures"});
}

void btn_own_pictures::on_draw() {
  btn::on_draw();
  auto& r = ctx(*this).gfx();
  if (label_ >= 0 && r.sprite_exists(label_)) r.draw_sprite_ext(label_, 0, x + 20, y, 1, 1, 0, label_green, 1);
  // On a card of its own, so the frame's drawing does not show through the small print.
  const bool note = notice_ >= 0 && r.sprite_exists(notice_);
  const double bottom = note ? y + 82 + r.sprite_height(notice_) : y + 70;
  r.draw_rectangle(x - 158, y + 34, x + 158, bottom, card_cream, 1);
  if (where_ >= 0 && r.sprite_exists(where_)) r.draw_sprite_ext(where_, 0, x, y + 44, 1, 1, 0, note_grey, 1);
  if (note) r.draw_sprite_ext(notice_, 0, x, y + 76, 1, 1, 0, warn_red, 1);
}

void btn_own_pictures::on_destroy() {
  auto& r = ctx(*this).gfx();
  for (int* s : {&label_, &where_, &notice_}) {
    if (*s >= 0 && r.sprite_exists(*s)) r.sprite_delete(*s);
    *s = -1;
  }
  btn::on_destroy();
}

void btn_own_pictures::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["opened"] = opened;
  out["notice"] = notice_text_;
}

}  // namespace px
