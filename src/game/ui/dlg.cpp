/*
 * Builds a modal dialog in two stages. on_create places the frame, the locker and the close
 * button, hides them and arms tm_show; a frame later cmd_show calls show(), which creates the
 * contents that the name picks. The buttons send their commands back to on_command, where the
 * closing commands end in close_dialogs. The locker and close button are held by handle in scr and
 * ist, while the other parts are found by type when dialogs close.
 */
#include "game/ui/dlg.hpp"

#include <algorithm>

#include "game/core/app_control.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/view_fit.hpp"
#include "game/lang/text_pictures.hpp"
#include "game/ui/btn_close.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/dlg_btn.hpp"
#include "game/ui/dlg_pic.hpp"
#include "game/ui/dlg_text.hpp"
#include "game/ui/parental_gate.hpp"
#include "game/ui/screen_locker.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr std::uint32_t label_green = dlg_btn::label_green;
constexpr int toast_pause = 3 * 60;              // 3 seconds of frames
constexpr double frame_scale = 0.9;

// The scale that keeps a picture inside max_w x max_h: long or tall scripts shrink, short
// ones keep their size.
double fit_scale(const gfx::renderer& r, int spr, double max_w, double max_h) {
  if (spr < 0 || !r.sprite_exists(spr)) return 1;
  const double w = r.sprite_width(spr), h = r.sprite_height(spr);
  // Both sides share one scale, so the proportions hold: 1316 x 100 in 658 x 90 gives min(0.5,
  // 0.9) = 0.5.
  double s = 1;
  if (w > max_w) s = std::min(s, max_w / w);
  if (h > max_h) s = std::min(s, max_h / h);
  return s;
}

void set_alpha(world& w, handle h, double alpha) {
  // The handle may outlive its entity; then there is nothing to fade.
  if (entity* e = w.get(h)) e->image_alpha = alpha;
}
}  // namespace

void dlg::on_create() {
  auto& c = ctx(*this);
  auto& r = c.gfx();
  sprite_index = loadSprite(c, "UI/dlg/spr_dlg_big.png", "spr_dlg_big");
  x = c.gs.view_x + c.gs.game_width / 2;
  y = c.gs.view_y + c.gs.game_height / 2;
  image_xscale = image_yscale = frame_scale;
  depth = dlg_depth;
  track_back_key = 1;

  auto& locker = w().create<screen_locker>(0, y, locker_depth);
  locker.action = {self(), cmd_close};
  // screen_locker::on_create moves itself in front of everything, so the depth is set again here;
  // -99 lies behind the frame at -100 and the buttons at -101.
  locker.depth = locker_depth;
  scr = locker.self();

  toast = 1;

  double right = x, top = y;
  if (r.sprite_exists(sprite_index)) {
    // With a sprite 820 wide and its origin at 410, right is x + 369 at scale 0.9, and the close
    // button lands at x + 334.
    right = x + (r.sprite_width(sprite_index) - r.sprite_xorigin(sprite_index)) * image_xscale;
    top = y - r.sprite_yorigin(sprite_index) * image_yscale;
  }
  auto& close = w().create<btn_close>(right - 35, top + 15, button_depth);
  close.action = {self(), cmd_close};
  ist = close.self();

  // Hidden until the contents exist; the locker dims regardless.
  set_parts_alpha(0);
  // open_dialog fills the name in after this, before the timer leads to show().
  name.clear();
  arm(tm_show, 1);
}

void dlg::set_parts_alpha(double alpha) {
  image_alpha = alpha;
  set_alpha(w(), ist, alpha);
  set_alpha(w(), scr, alpha);
}

void dlg::on_timer(int n) {
  if (n == tm_show) command(cmd_show);
  if (n == tm_toast) toast = 1;
}

void dlg::on_command(int n) {
  if (n == cmd_show) {
    show();
  } else if (n == cmd_close) {
    w().destroy(scr);
    w().destroy(ist);
    close_dialogs(w());
  } else if (n == cmd_exit && name == "exit") {
    // A family that does not let the child quit puts the parents' sum in front of "yes".
    if (!ctx(*this).parents.flag("allow_quit")) {
      // The quit waits: cmd_exit_passed comes to this dialog once the gate is passed.
      captcha(ctx(*this), self(), cmd_exit_passed);
      return;
    }
    command(cmd_exit_passed);
  } else if (n == cmd_exit_passed && name == "exit") {
    ctx(*this).find<game_exit>().end_game();
  } else if (n == cmd_close_all) {
    close_dialogs(w());
  } else if (n == cmd_confirm_exit) {
    // The "yes" button goes round through confirm_exit, which sends cmd_exit to the open dialogs,
    // so the button, the back key and a repeated close request meet the same allow_quit check.
    confirm_exit(w());
  } else if (n == cmd_retry) {
    ctx(*this).find<start_lang_choices>().retry_download();
  } else if (n == cmd_def_lang) {
    ctx(*this).find<start_lang_choices>().def_lang();
  } else if (n == cmd_another_lang) {
    ctx(*this).find<start_lang_choices>().another_lang();
  }
}

void dlg::show() {
  set_parts_alpha(1);
  auto& c = ctx(*this);
  auto& r = c.gfx();
  world& wd = w();
  const double cx = c.gs.game_width / 2;  // parts keep this from the visible left edge

  auto picture = [&](double dx, double py, const std::string& path, const std::string& cache) {
    auto& p = wd.create<dlg_pic>(cx + dx, py, picture_depth);
    p.sprite_index = loadSprite(c, path, cache);
  };
  auto text = [&](double dx, double py, int spr, std::uint32_t col, double max_w, double max_h) {
    auto& t = wd.create<dlg_text>(cx + dx, py, text_depth);
    t.spr_text = t.sprite_index = spr;
    t.col = col;
    t.image_xscale = t.image_yscale = fit_scale(r, spr, max_w, max_h);
  };
  auto button = [&](double dx, double py, int spr, int label, int command) {
    auto& b = wd.create<dlg_btn>(cx + dx, py, button_depth);
    b.sprite_index = spr;
    b.spr = label;
    b.action = {self(), command};
    // The label stays inside the button whatever the script's width or height.
    if (r.sprite_exists(spr))
      b.label_scale = fit_scale(r, label, r.sprite_width(spr) - 20, r.sprite_height(spr) - 10);
  };
  // The message's room: the frame's inner width, the gap between the picture and the buttons.
  const double message_w =
      (r.sprite_exists(sprite_index) ? r.sprite_width(sprite_index) : 820) * image_xscale - 80;
  constexpr double message_h = 90;

  if (name == "no_inet") {
    picture(0, 215.5, "UI/dlg/no_connection.png", "spr_no_connect");
    text(0, 328.5, text_picture(c.gs, "no_internet"), label_green, message_w, message_h);
    button(0, y + 120, resource_sprite(c, "spr_btnEmpty"), text_picture(c.gs, "ok"), cmd_close_all);
  } else if (name == "exit") {
    // Only this dialog's own close button: another panel's stays.
    wd.destroy(ist);
    sprite_index = loadSprite(c, "UI/dlg/spr_dlg.png", "spr_dlg");
    const int icon = loadSprite(c, "UI/dlg/exit_icon.png", "spr_exit_icon");
    // Limits of 1e9 make fit_scale return 1, so the icon keeps its size.
    text(0, y - 50, icon, 0xFFFFFF, 1e9, 1e9);
    button(-110, y + 60, loadSprite(c, "UI/dlg/exit_btn_no.png", "spr_btn_exit_no"), no_sprite,
           cmd_close_all);
    button(110, y + 60, loadSprite(c, "UI/dlg/exit_btn_ok.png", "spr_btn_exit_ok"), no_sprite,
           cmd_confirm_exit);
  } else if (name == "start_lang") {
    // This dialog wants a choice: with the back key untracked, the close button gone and the
    // locker's action emptied, its three buttons are the ways left to answer it.
    track_back_key = 0;
    image_xscale = image_yscale = 1;
    wd.destroy(ist);
    if (auto* locker = wd.get_as<screen_locker>(scr)) locker->action = {};
    picture(0, y - 90, "UI/dlg/no_connection.png", "spr_no_connect");
    // The frame is at scale 1 here, so message_w does not apply: an 820 frame gives 740 instead of
    // 658.
    const double wide = (r.sprite_exists(sprite_index) ? r.sprite_width(sprite_index) : 820) - 80;
    text(0, y + 20, text_picture(c.gs, "no_internet"), label_green, wide, message_h);
    const int empty = resource_sprite(c, "spr_btnEmpty");
    button(-250, y + 140, empty, text_picture(c.gs, "retry"), cmd_retry);
    button(0, y + 140, empty, text_picture(c.gs, "play_in_english"), cmd_def_lang);
    button(250, y + 140, empty, text_picture(c.gs, "download_another"), cmd_another_lang);
  }
}

bool dlg::on_back_key() {
  // On the exit dialog a further back key means yes, not close.
  if (name == "exit")
    confirm_exit(w());
  else
    command(cmd_close);
  return true;
}

void dlg::on_destroy() {
  // A dialog closed by another takes its own locker and close button with it.
  w().destroy(scr);
  // show() or cmd_close may have destroyed these parts already, so the handles can be stale here.
  w().destroy(ist);
}

// Grants once, then refuses until tm_toast sets toast back to 1 after 180 frames; asking while
// refused does not restart the wait.
bool dlg::take_toast() {
  if (toast != 1) return false;
  toast = 0;
  arm(tm_toast, toast_pause);
  return true;
}

void dlg::describe(nlohmann::json& out) const {
  mtObj::describe(out);
  out["name"] = name;
  out["toast"] = toast;
  out["image_alpha"] = image_alpha;
  out["image_xscale"] = image_xscale;
  out["scr"] = scr.id;
  out["ist"] = ist.id;
}

}  // namespace px
