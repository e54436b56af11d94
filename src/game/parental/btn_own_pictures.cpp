/*
 * Shows a button that hands the own pictures' folder to the desktop. Creation renders the label
 * from a table kept in this file and creates the notice that belongs under the button; a press
 * asks the address opener for the folder and counts the times it succeeds. The label sprite lives
 * as long as the button.
 */
#include "game/parental/btn_own_pictures.hpp"

#include <array>
#include <string_view>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/metrics/events.hpp"
#include "game/own/own_pictures.hpp"
#include "game/parental/own_notice.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/address_opener.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace {
constexpr std::uint32_t label_green = 0x007400;

struct label_row {
  std::string_view lang, text;
};
// The size must match the rows: a spare one would stay empty and match an empty language code.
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
  // A language without a row gets the first one, so English must stay at the top.
  return std::string(labels[0].text);
}

void btn_own_pictures::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_own_pictures");
  btn_auto_align = 0;
  auto& c = ctx(*this);
  label_ = c.text().ums_resize(26, own_pictures_label(c.gs.current_mod), text::style_label, 170, 40);
  if (label_ >= 0) c.text().text_sprite_align(label_, 1, 1);
  // Created at the button's own position, from which the notice measures its card downwards.
  w().create<own_notice>(x, y, depth);
}

void btn_own_pictures::on_action() {
  auto& c = ctx(*this);
  const auto& own = c.find<own_pictures>();
  // Through the checked opener, as a file:// address: never a shell.
  if (c.svc().addresses->open_folder(own.folder().string())) ++opened;
  // Sent on every press, whether or not the folder opened; only the count depends on that.
  send_event_1st(c, "new_mnt", {"press", "own_pictures"});
}

void btn_own_pictures::on_draw() {
  btn::on_draw();
  auto& r = ctx(*this).gfx();
  if (label_ >= 0 && r.sprite_exists(label_)) r.draw_sprite_ext(label_, 0, x + 20, y, 1, 1, 0, label_green, 1);
}

void btn_own_pictures::on_destroy() {
  auto& r = ctx(*this).gfx();
  if (label_ >= 0 && r.sprite_exists(label_)) r.sprite_delete(label_);
  label_ = -1;
  btn::on_destroy();
}

void btn_own_pictures::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["opened"] = opened;
}

}  // namespace px
