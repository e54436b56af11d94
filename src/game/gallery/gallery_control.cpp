/*
 * Lists the pictures once when the screen is created, then shows them as a scrolling grid of cards
 * beside four action buttons. Each step makes at most one thumbnail, gathers wheel, keys, dragging
 * and fling into `scroll`, limits it, and polls a running print. Button taps come back through
 * on_command(), which exports or prints and reports through show(). `pictures`, `thumbs_` and
 * `dates_` share one index, so they must keep the same length and order. The print job lives in
 * gallery_service and not here, so it can outlast the screen; `printing_` only says that this
 * screen is waiting for it.
 */
#include "game/gallery/gallery_control.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/view_fit.hpp"
#include "game/gallery/btn_gallery_back.hpp"
#include "game/gallery/gallery_btn.hpp"
#include "game/gallery/gallery_service.hpp"
#include "game/gallery/picture_exports.hpp"
#include "game/lang/loc_table.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/user_folders.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {

namespace {
constexpr std::uint32_t heading_orange = 0x0073FF;  // #FF7300, red in the low byte
constexpr std::uint32_t ink = 0x422d2b;
constexpr std::uint32_t good_green = 0x007400;
constexpr std::uint32_t bad_red = 0x1010c0;
constexpr double buttons_x = 842;
constexpr double wheel_step = 70;
constexpr double key_step = 12;
// The message stands under the last button (its centre 402, 84 apart) down to the bottom edge.
constexpr double message_top = 402 + 84 / 2.0 + 4;
// The room is 575 - 446 - 6 = 123 units; a message starting at message_top, 402 + 42 + 4 = 448,
// thus ends at 571 at the latest.
constexpr int message_height = 575 - 446 - 6;

// Null when the game has no gallery service; the callers check for that, and the gallery is then
// simply empty.
gallery_service* service(game_context& c) {
  return c.provides<gallery_service>() ? &c.find<gallery_service>() : nullptr;
}

// Takes the index by reference and resets it to -1, so deleting twice does nothing the second
// time. Other negative marks, such as -2 of a failed thumbnail, become -1 too.
void delete_sprite(gfx::renderer& r, int& s) {
  if (s >= 0) r.sprite_delete(s);
  s = -1;
}
}  // namespace

void create_gallery(world& w) {
  setup_view(ctx(w));
  w.create<btn_gallery_back>(62, 50, -10);
  w.create<gallery_control>(0, 0, 0);
}

void gallery_control::on_create() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  localisation loc;
  ums_scr_loc_text(loc, c.gs.current_mod);
  const auto say = [&loc](std::string_view key) { return ums_get_loc_text(loc, key); };
  if (auto* s = service(c)) pictures = s->sources.pictures(c);
  selected = pictures.empty() ? -1 : 0;
  // -1 means not tried yet; make_thumbnail() later puts a sprite index here, or -2 when the
  // picture could not be drawn.
  thumbs_.assign(pictures.size(), -1);
  dates_.assign(pictures.size(), -1);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    // The text under a card has three cases: not coloured, coloured on a known day, or coloured at
    // an unknown time (coloured_at is 0), where a plain word replaces the day.
    const std::string text = !p.coloured          ? say("gallery_not_coloured")
                             : p.coloured_at > 0 ? local_day(p.coloured_at)
                                                 : say("gallery_coloured");
    dates_[i] = c.text()._text_to_sprite(text, 20, text::style_label, 280);
  }
  panel_ = loadSprite(c, "UI/gallery/panel.png", "spr_gallery_panel");
  card_ = loadSprite(c, "UI/gallery/card.png", "spr_gallery_card");
  ring_ = loadSprite(c, "UI/gallery/selected.png", "spr_gallery_selected");
  heading_ = c.text()._text_to_sprite(say("gallery"), 34, text::style_label, 400);
  empty_text_ = c.text()._text_to_sprite(say("gallery_empty"), 24, text::style_label, 480);

  struct row {
    const char* sprite;
    std::string_view label;
    int command;
  };
  // The order matters: update_buttons() matches its flags to buttons_ by position, so a row added
  // or moved here needs the same change there.
  const row rows[] = {{"spr_btn_export", "gallery_save", cmd_export},
                      {"spr_btn_export_all", "gallery_save_all", cmd_export_all},
                      {"spr_btn_print", "gallery_print", cmd_print},
                      {"spr_btn_blank_page", "gallery_colouring_page", cmd_blank_page}};
  // The centres fall at 150, 234, 318 and 402; message_top counts on the last one.
  double y_at = 150;
  for (const auto& b : rows) {
    auto& button = w().create<gallery_btn>(buttons_x, y_at, -2);
    // The callback carries the row's command number back to this object, where on_command() acts
    // on it.
    button.set(b.sprite, say(b.label), callback{self(), b.command});
    buttons_.push_back(button.self());
    y_at += 84;
  }
  // A page sent during an earlier visit may still be printing; setting printing_ makes on_step()
  // poll it again and keeps the print buttons grey.
  if (auto* s = service(c); s && s->printer.running()) {
    printing_ = true;
    show(s->printer.message(), false);
  }
  update_buttons();
  (void)r;
}

double gallery_control::max_scroll() const {
  // Rounds up to whole rows: 5 pictures make 3 rows, 3 * 222 = 666 units, and with a window of 446
  // the list scrolls by 220. A list shorter than the window gives 0.
  const auto rows = (pictures.size() + columns - 1) / columns;
  const double content = static_cast<double>(rows) * pitch_y;
  return std::max(0.0, content - (grid_bottom - grid_top));
}

int gallery_control::picture_at(double px, double py) const {
  if (px < grid_left || py < grid_top || py >= grid_bottom) return -1;
  // For the point (400, 350) with scroll 100: the column is 360 / 306 = 1, in_y is 348 and the row
  // 348 / 222 = 1, so the index is 1 * 2 + 1 = 3. The points left of and above the grid were
  // turned away before, since the cast would round small negatives to 0.
  const int col = static_cast<int>((px - grid_left) / pitch_x);
  const double in_y = py - grid_top + scroll;
  const int row = static_cast<int>(in_y / pitch_y);
  // The pitch is wider than the card, so a point in the gap right of a card, or below it on the
  // next check, hits no picture.
  if (col < 0 || col >= columns || px - grid_left - col * pitch_x > card_w) return -1;
  if (in_y - row * pitch_y > card_h) return -1;
  // The last row can be half full, so an index past the end counts as no picture.
  const int i = row * columns + col;
  return i >= 0 && i < static_cast<int>(pictures.size()) ? i : -1;
}

// Takes the whole window, gaps between cards included, so that a drag can begin anywhere in it.
bool gallery_control::mt_hit(double px, double py) const {
  return px >= grid_left && px < grid_left + columns * pitch_x && py >= grid_top &&
         py < grid_bottom;
}

void gallery_control::on_mt_press() {
  // Each press begins as both a drag and a possible tap; on_step() drops the tap once the finger
  // has moved too far.
  dragging_ = true;
  tap_ = true;
  // last_y_ must start at the finger, or the first step of the drag would make the list jump.
  press_y_ = last_y_ = mt_mouse_y;
  fling_ = 0;
}

void gallery_control::on_mt_global_release() {
  // Releases of presses that began elsewhere arrive here too and must not select anything.
  if (!dragging_) return;
  dragging_ = false;
  if (!tap_) return;
  const int i = picture_at(mt_mouse_x, mt_mouse_y);
  if (i >= 0 && i != selected) {
    // fling_ is left as the last drag step set it, so after a drag, which returns above, the list
    // goes on gliding.
    selected = i;
    update_buttons();
  }
}

void gallery_control::keep_selected_visible() {
  if (selected < 0) return;
  // The integer division gives the row. Picture 6 is in row 3, from 666 to 878; with scroll 0 its
  // lower edge is outside the window, so scroll becomes 878 - 446 = 432.
  const double top = (selected / columns) * pitch_y;
  if (top < scroll) scroll = top;
  if (top + card_h > scroll + (grid_bottom - grid_top))
    scroll = top + card_h - (grid_bottom - grid_top);
}

void gallery_control::on_step() {
  auto& c = ctx(*this);
  // One thumbnail a frame, so opening a full gallery never stalls the screen.
  if (next_thumb_ < pictures.size()) make_thumbnail(next_thumb_++);

  auto& in = c.input();
  if (in.wheel() != 0) {
    scroll -= in.wheel() * wheel_step;
    // The wheel stops a glide, which would otherwise go on pulling the list.
    fling_ = 0;
    in.consume_wheel();
  }
  const int count = static_cast<int>(pictures.size());
  if (count > 0) {
    int move = 0;
    // A step of `columns` keeps the column and changes the row. At the ends the clamp picks the
    // nearest picture: of 5, down from index 3 would be 5 and becomes 4.
    if (in.key_pressed(key::down)) move = columns;
    if (in.key_pressed(key::up)) move = -columns;
    if (move != 0) {
      selected = std::clamp(selected + move, 0, count - 1);
      keep_selected_visible();
      update_buttons();
    }
  }
  // 446 - 111 = 335 units, about a row and a half, so part of the old view stays on screen as a
  // guide.
  const double page = grid_bottom - grid_top - pitch_y / 2;
  if (in.key_pressed(key::page_down)) scroll += page;
  if (in.key_pressed(key::page_up)) scroll -= page;
  (void)key_step;

  if (dragging_) {
    const double dy = mt_mouse_y - last_y_;
    // The list follows the finger: moving up makes dy negative and scroll larger. The same amount
    // is kept as the fling, so the speed of the last step carries on after release.
    scroll -= dy;
    fling_ = -dy;
    last_y_ = mt_mouse_y;
    // Up to 10 units still count as a tap. Once passed, the flag stays false even if the finger
    // returns to where it began.
    if (std::abs(mt_mouse_y - press_y_) > 10) tap_ = false;
  } else if (std::abs(fling_) > 0.5) {
    scroll += fling_;
    // The glide loses a tenth of its speed each step: from 20 it runs for 36 steps and covers
    // about 195 units before falling to 0.5 or less.
    fling_ *= 0.9;
  } else {
    fling_ = 0;
  }
  // The changes above may overshoot; this one clamp after all of them keeps scroll within the
  // list, whichever input moved it.
  scroll = std::clamp(scroll, 0.0, max_scroll());

  if (printing_) {
    auto* s = service(c);
    // finished() is what moves the job on, so it must be called each step while waiting. A job
    // that ended without printing shows its message as an error, even when the page was saved as a
    // file.
    if (!s || s->printer.finished()) {
      printing_ = false;
      if (s) show(s->printer.message(), !s->printer.printed());
      update_buttons();
    }
  }
}

void gallery_control::make_thumbnail(std::size_t i) {
  auto& c = ctx(*this);
  const auto& p = pictures[i];
  gfx::rgba_image image;
  std::string error;
  // Skeleton pictures are 960 units wide; others are fitted when drawn.
  if (p.render && p.render(c, !p.coloured, thumb_w / 960.0, image, error) && !image.empty()) {
    thumbs_[i] = c.gfx().sprite_from_image(std::move(image), 1, 0, 0);
  } else {
    log_line("gallery: no thumbnail for " + p.id + ": " + error);
    // -2 differs from -1 so that describe() can count the attempt as done; drawing skips both, and
    // the card stays without a picture.
    thumbs_[i] = -2;
  }
}

void gallery_control::show(const std::string& text, bool error) {
  auto& c = ctx(*this);
  // The plain text is kept beside the sprite for describe(). Empty text leaves no sprite, so
  // nothing is drawn.
  message = text;
  message_is_error = error;
  delete_sprite(c.gfx(), message_sprite_);
  if (!text.empty()) {
    // Paths can be long and have no blanks: they break anywhere once a line is full. Long
    // messages (a reason, then where the page went) shrink to stay in the room under the buttons.
    message_sprite_ = c.text().ums_resize(17, text, text::style_label, 300, message_height);
  }
  log_line("gallery: " + text);
}

void gallery_control::update_buttons() {
  const bool any = !pictures.empty();
  const bool coloured = selected >= 0 && pictures[static_cast<std::size_t>(selected)].coloured;
  const bool any_coloured =
      std::any_of(pictures.begin(), pictures.end(), [](const auto& p) { return p.coloured; });
  // In the order of the rows in on_create(): save, save all, print, colouring page. The last needs
  // no coloured picture, since it prints line art, but both print buttons wait while a page is on
  // its way.
  const bool enabled[] = {coloured, any_coloured, coloured && !printing_, any && !printing_};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (auto* b = w().get_as<gallery_btn>(buttons_[i])) b->enabled = enabled[i];
  }
}

void gallery_control::print(bool blank) {
  auto& c = ctx(*this);
  auto* s = service(c);
  if (!s || selected < 0) return;
  // The service has one print job for the whole run, so a second page is turned away before the
  // work of rendering it.
  if (s->printer.running()) {
    show(loc_gallery_text(c.gs.current_mod, "gallery_still_printing"), true);
    return;
  }
  const auto& p = pictures[static_cast<std::size_t>(selected)];
  std::string pdf, error;
  if (!make_print_page(c, p, blank, pdf, error)) {
    show(loc_gallery_text(c.gs.current_mod, "gallery_page_failed", {error}), true);
    return;
  }
  // A colouring page has no colouring day, so its name goes without the date that export_stem()
  // adds.
  const std::string stem = blank ? p.name + "-colouring-page" : export_stem(p);
  const std::string title = "Pixters - " + p.name + (blank ? " (colouring page)" : "");
  if (!s->printer.start(c, std::move(pdf), stem, title, s->print_limit)) {
    show(s->printer.message(), true);
    return;
  }
  // start() also returns true when the job ended at once, for instance because lp could not be
  // started. Its result is shown here, and printing_ stays false as there is nothing to wait for.
  if (s->printer.finished()) {
    show(s->printer.message(), !s->printer.printed());
    return;
  }
  printing_ = true;
  show(s->printer.message(), false);
  update_buttons();
}

void gallery_control::on_command(int n) {
  auto& c = ctx(*this);
  const bool have = selected >= 0 && selected < static_cast<int>(pictures.size());
  switch (n) {
    case cmd_export:
      if (have) {
        const auto o = export_picture(c, pictures[static_cast<std::size_t>(selected)], exports_folder());
        show(o.message, !o.ok);
      }
      break;
    case cmd_export_all: {
      // export_all() saves whatever it is given, so the uncoloured pictures are left out here.
      std::vector<gallery_picture> coloured;
      for (const auto& p : pictures)
        if (p.coloured) coloured.push_back(p);
      const auto o = export_all(c, coloured, exports_folder());
      show(o.message, !o.ok);
      break;
    }
    case cmd_print:
      if (have) print(false);
      break;
    case cmd_blank_page:
      if (have) print(true);
      break;
    default:
      break;
  }
}

void gallery_control::on_draw() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  // The gap after the last column is taken off: 40 + (612 - 6) / 2 = 343 is the middle of the
  // cards themselves.
  const double centre_x = grid_left + (columns * pitch_x - (pitch_x - card_w)) / 2;
  if (r.sprite_exists(panel_)) r.draw_sprite(panel_, 0, centre_x, (grid_top + grid_bottom) / 2);
  if (heading_ >= 0 && r.sprite_exists(heading_))
    r.draw_sprite_ext(heading_, 0, centre_x, 50, 1, 1, 0, heading_orange, 1);
  if (pictures.empty() && empty_text_ >= 0 && r.sprite_exists(empty_text_))
    r.draw_sprite_ext(empty_text_, 0, centre_x, (grid_top + grid_bottom) / 2, 1, 1, 0, ink, 1);

  // A card's part inside the grid's window: (top, height) of the source rows shown.
  auto clip = [&](double top, double h, double& src_top, double& src_h, double& dst_top) {
    // A card with top 50 and height 212 is cut to 102..262: src_top is 52, src_h 160 and dst_top
    // 102. When nothing is left the outputs are not set, so callers draw only on true.
    const double a = std::max(top, grid_top), b = std::min(top + h, grid_bottom);
    if (b <= a) return false;
    src_top = a - top;
    src_h = b - a;
    dst_top = a;
    return true;
  };
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const double left = grid_left + col * pitch_x;
    const double top = grid_top + row * pitch_y - scroll;
    if (top > grid_bottom || top + card_h < grid_top) continue;
    double st = 0, sh = 0, dt = 0;
    if (r.sprite_exists(card_) && clip(top, card_h, st, sh, dt))
      r.draw_sprite_part_ext(card_, 0, 0, st, card_w, sh, left, dt, 1, 1, gfx::c_white, 1);
    const int thumb = thumbs_[i];
    if (thumb >= 0 && r.sprite_exists(thumb)) {
      const double tw = r.sprite_width(thumb), th = r.sprite_height(thumb);
      // The smaller factor fits the thumbnail into 272 by 154 with its proportions kept: one of
      // 272 by 308 gets k = 0.5 and is drawn 136 by 154.
      const double k = std::min(thumb_w / tw, 154.0 / th);
      const double dw = tw * k, dh = th * k;
      const double tx = left + (card_w - dw) / 2, ty = top + 14 + (154 - dh) / 2;
      if (clip(ty, dh, st, sh, dt)) {
        // clip() answers in screen units, while the source part is in the sprite's own pixels,
        // hence the division by k.
        r.draw_sprite_part_stretched(thumb, 0, 0, st / k, tw, sh / k, tx, dt, dw, sh, gfx::c_white,
                                     1);
      }
    }
    const int date = dates_[i];
    const double date_y = top + 188;
    // The date is not cut like the card: it is drawn only when 12 units above and below its centre
    // lie inside the window.
    if (date >= 0 && r.sprite_exists(date) && date_y - 12 >= grid_top && date_y + 12 <= grid_bottom) {
      r.draw_sprite_ext(date, 0, left + card_w / 2, date_y, 1, 1, 0,
                        pictures[i].coloured ? ink : 0x909090u, 1);
    }
    if (static_cast<int>(i) == selected && r.sprite_exists(ring_) && clip(top, card_h, st, sh, dt))
      r.draw_sprite_part_ext(ring_, 0, 0, st, card_w, sh, left, dt, 1, 1, gfx::c_white, 1);
  }
  // Where the list stands, when it is longer than the window.
  const double most = max_scroll();
  if (most > 0) {
    const double track = grid_bottom - grid_top - 20;
    // The bar's share of the track is the window's share of the list, but at least 40 units so it
    // stays visible. For 12 pictures that is 426 * 446 / 1332, about 143.
    const double bar = std::max(40.0, track * (grid_bottom - grid_top) / (most + grid_bottom - grid_top));
    const double y0 = grid_top + 10 + (track - bar) * scroll / most;
    const double x0 = grid_left + columns * pitch_x;
    r.draw_rectangle(x0, y0, x0 + 8, y0 + bar, 0x1c9fffu, 0.8);
  }
  if (message_sprite_ >= 0 && r.sprite_exists(message_sprite_)) {
    r.draw_sprite_ext(message_sprite_, 0, buttons_x, message_top + r.sprite_height(message_sprite_) / 2.0, 1, 1, 0,
                      message_is_error ? bad_red : good_green, 1);
  }
}

// Frees the sprites made for this visit; panel, card and ring, loaded by name, are not among them.
void gallery_control::free_sprites() {
  auto& r = ctx(*this).gfx();
  for (int& t : thumbs_) delete_sprite(r, t);
  for (int& d : dates_) delete_sprite(r, d);
  delete_sprite(r, heading_);
  delete_sprite(r, empty_text_);
  delete_sprite(r, message_sprite_);
}

void gallery_control::on_destroy() { free_sprites(); }

void gallery_control::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  nlohmann::json ids = nlohmann::json::array(), coloured = nlohmann::json::array();
  for (const auto& p : pictures) {
    ids.push_back(p.id);
    if (p.coloured) coloured.push_back(p.id);
  }
  out["pictures"] = ids;
  out["coloured"] = coloured;
  out["selected"] = selected;
  out["scroll"] = scroll;
  out["max_scroll"] = max_scroll();
  out["message"] = message;
  out["message_is_error"] = message_is_error;
  out["printing"] = printing_;
  int ready = 0;
  // Failed thumbnails count as well, so the number reaches that of the pictures once all were
  // tried.
  for (int t : thumbs_) ready += t != -1 ? 1 : 0;
  out["thumbnails"] = ready;
}

}  // namespace px
