/*
 * Runs the language screen: it lists the packs, lays out a button for each language and switches
 * the game to the chosen one, downloading its pack first if needed. A press comes in through
 * on_command and goes to pressed, which either stores the language and leaves or calls
 * start_download. From then on load is 1, the buttons are gone and on_async moves the bar, until
 * the pack is complete or an error brings the buttons back. While current_mod is "XX" no language
 * is chosen yet, and on_create tries the device's own.
 */
#include "game/langsel/lang_control.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/app_control.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "game/langsel/btn_lang.hpp"
#include "game/langsel/btn_loc_back.hpp"
#include "game/langsel/get_lang.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/dlg.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr int network_poll = 5 * 60;  // 5 seconds of frames
constexpr const char* network_toast = "Check your network connection";

// The parse is told not to throw; broken JSON then gives a value that is no object and counts as
// not started. The json default for "r" lets a number or null there compare unequal instead of
// raising a type error.
bool download_started(const std::string& answer) {
  const auto j = nlohmann::json::parse(answer, nullptr, false);
  return j.is_object() && j.value("r", nlohmann::json()) == "start";
}

// A number of a pack message; anything else (missing, text, null) counts as 0.
double number_of(const nlohmann::json& m, const char* key) {
  const auto it = m.find(key);
  return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

void rebuild_texts(world& w) {
  if (auto* app = run_long_entity<app_control>(w)) app->command(app_control::cmd_rebuild);
}

lang_control& create_lang(world& w) {
  auto& c = ctx(w);
  setup_view(c);
  // Before a first choice there is no language to go back with, and the button's action would
  // refuse "XX" anyway.
  if (c.gs.current_mod != "XX") w.create<btn_loc_back>(62, 50, -10);
  return w.create<lang_control>(-500, -500, 0);
}

void lang_control::button_position(int k, double& bx, double& by) {
  // Four columns, with cells 0 and 3 of the top row left free. Button 1 takes cell 2, at (622,
  // 82); button 2 jumps to cell 4, at (180, 170); button 21, the last of 22, takes cell 23, at
  // (843, 522).
  const int cell = k < 2 ? k + 1 : k + 2;
  bx = 180 + 221 * (cell % 4);
  by = 82 + 88 * (cell / 4);
}

void lang_control::on_create() {
  auto& c = ctx(*this);
  pending_loc.clear();
  load = 0;
  dl = 0;
  dl_size = 100;
  curr_download.clear();
  device_code = get_lang(c.svc().device_language());

  lang_list.clear();
  auto& packs = *c.svc().packs;
  for (std::string code = packs.remote_assets_find_start("./"); !code.empty();
       code = packs.remote_assets_find_next()) {
    // A server listing a code twice must not give two buttons.
    if (!listed(code)) lang_list.push_back(code);
  }
  build_buttons();
  arm(tm_network, network_poll);

  if (c.gs.current_mod == "XX") {
    // get_lang also answers "en" for a language the game lacks, so such a device goes straight on
    // in English.
    if (device_code == "en") {
      def_lang();
      return;
    }
    if (listed(device_code)) {
      // A pack that came with the game (or an earlier download) needs no download again.
      if (present(device_code)) {
        pressed(device_code);
        return;
      }
      if (c.svc().network_up())
        start_download(device_code);
      else
        start_dialog_ = open_dialog(c, "start_lang", 512, 288).self();
    }
  }
  // The device's language may have begun to download just above; a second start would overwrite
  // pending_loc.
  if (c.gs.update_lang == 1 && load == 0) start_download(c.gs.current_mod);
}

bool lang_control::listed(const std::string& code) const {
  return std::find(lang_list.begin(), lang_list.end(), code) != lang_list.end();
}

bool lang_control::present(const std::string& code) const {
  return code == "en" || ctx(*this).svc().packs->remote_assets_check(code) == ready;
}

void lang_control::build_buttons() {
  remove_buttons();
  auto& c = ctx(*this);
  if (!listed("en")) lang_list.push_back("en");
  const bool first_run = c.gs.current_mod == "XX";

  // The device's or the current language leads, then come those already present, then those to
  // download. add skips repeats, so the first mention decides the place.
  std::vector<std::string> order;
  auto add = [&order](const std::string& code) {
    if (std::find(order.begin(), order.end(), code) == order.end()) order.push_back(code);
  };
  if (first_run)
    add(listed(device_code) ? device_code : "en");
  else if (listed(c.gs.current_mod))
    add(c.gs.current_mod);
  std::vector<bool> here;
  for (const auto& code : lang_list) here.push_back(present(code));
  for (std::size_t i = 0; i < lang_list.size(); ++i)
    if (here[i]) add(lang_list[i]);
  for (std::size_t i = 0; i < lang_list.size(); ++i)
    if (!here[i]) add(lang_list[i]);

  const bool online = c.svc().network_up();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string& code = order[k];
    double bx = 0, by = 0;
    button_position(static_cast<int>(k), bx, by);
    auto& b = w().create<btn_lang>(bx, by, -2);
    b.locale = code;
    b.online = online ? 1 : 0;
    b.sel = code == c.gs.current_mod ? 1 : 0;
    b.blink = first_run && code == device_code ? 1 : 0;
    b.download = present(code) ? 0 : 1;
    b.spr_on = loadSprite(c, "lang/" + code + "_on.png", "spr_lang_" + code + "_on");
    b.spr_off = loadSprite(c, "lang/" + code + "_off.png", "spr_lang_" + code + "_off");
    // The command carries the place in lang_list, not the place on the grid. With de, fr, en
    // listed, fr current and only de absent, the grid shows fr, en, de, yet de still sends
    // cmd_pressed + 0.
    const auto place = std::find(lang_list.begin(), lang_list.end(), code) - lang_list.begin();
    b.action = {self(), cmd_pressed + static_cast<int>(place)};
  }
}

void lang_control::remove_buttons() {
  for (auto* b : w().all<btn_lang>()) w().destroy(*b);
}

bool lang_control::start_download(const std::string& code) {
  auto& c = ctx(*this);
  const std::string answer = c.svc().packs->remote_assets_download(code);
  log_line("lang: download " + code + " " + answer);
  // A refused start changes nothing: the buttons stay and load keeps its value, so the caller can
  // still open a dialog.
  if (!download_started(answer)) return false;
  pending_loc = code;
  load = 1;
  dl = 0;
  dl_size = 100;
  remove_buttons();
  return true;
}

void lang_control::go_on() {
  auto& c = ctx(*this);
  room_goto_ext(c, c.settings().pixt_intro() ? rm_pixters : rm_menu, 0, 1);
}

void lang_control::offer_toast() {
  // The dialog is held by its id and may be gone by now, hence the null check.
  auto* d = w().get_as<dlg>(start_dialog_);
  if (d && d->take_toast()) ctx(*this).svc().toasts->push_toast(network_toast);
}

void lang_control::on_timer(int n) {
  if (n != tm_network) return;
  const int online = ctx(*this).svc().network_up() ? 1 : 0;
  // Setting the flag is enough, as btn_lang picks shape, label and icon from it at each draw. The
  // timer is then armed again to keep the polling going.
  for (auto* b : w().all<btn_lang>()) b->online = online;
  arm(tm_network, network_poll);
}

void lang_control::on_command(int n) {
  // lang_list only grows while the screen lives, so a button's place stays its code's.
  const auto place = static_cast<std::size_t>(n - cmd_pressed);
  if (n >= cmd_pressed && place < lang_list.size()) pressed(lang_list[place]);
}

// Presses are ignored while a download runs. A present language is stored and the screen left,
// with hello set only if the language really changes. For an absent one, no network and a refused
// start both end in the same dialog.
void lang_control::pressed(const std::string& code) {
  auto& c = ctx(*this);
  if (load == 1) return;
  if (present(code)) {
    if (code != c.gs.current_mod) c.gs.hello = 1;
    c.gs.current_mod = code;
    set_setting(c);
    go_on();
    return;
  }
  if (c.svc().network_up() && start_download(code)) {
    curr_download = code;
    return;
  }
  open_dialog(c, "no_inet", 512, 288);
}

void lang_control::on_async(const nlohmann::json& m) {
  if (!m.is_object() || m.value("id", nlohmann::json()) != "remote_assets") return;
  const auto status = m.value("status", nlohmann::json());
  auto& c = ctx(*this);
  if (status == "download") {
    dl_size = number_of(m, "total_size");
    // Needs load at 1: after an error has put it back to 0, a late completion must not switch the
    // game to the old pending_loc.
    dl = number_of(m, "downloaded_size");
  } else if (status == "complete" && load == 1) {
    c.gs.update_lang = 0;
    c.gs.hello = 1;
    c.gs.current_mod = pending_loc;
    set_setting(c);
    dl = 0;
    load = 0;
    // The texts follow current_mod, so this comes after the new code is set and before the next
    // room opens.
    rebuild_texts(w());
    go_on();
  } else if (status == "error") {
    dl = 0;
    // Must be 0 again before the buttons return, or pressed would ignore them.
    load = 0;
    build_buttons();
    if (c.gs.current_mod == "XX" || c.gs.update_lang == 1) {
      if (listed(device_code)) {
        start_dialog_ = open_dialog(c, "start_lang", 512, 288).self();
        offer_toast();
      }
    } else {
      open_dialog(c, "no_inet", 512, 288);
    }
  }
}

void lang_control::retry_download() {
  auto& c = ctx(*this);
  if (!c.svc().network_up()) {
    offer_toast();
    return;
  }
  // The language last pressed comes first, then the one waiting for an update, then the device's.
  // curr_download outlives a failed download, so a retry repeats the user's own choice.
  std::string code = device_code;
  if (!curr_download.empty())
    code = curr_download;
  else if (c.gs.update_lang == 1)
    code = c.gs.current_mod;
  // The dialogs close only once the download has started; otherwise they stay open for another
  // try.
  if (listed(code) && start_download(code)) close_dialogs(w());
}

void lang_control::def_lang() {
  auto& c = ctx(*this);
  c.gs.current_mod = "en";
  set_setting(c);
  go_on();
}

void lang_control::another_lang() {
  close_dialogs(w());
}

void lang_control::on_draw() {
  if (load != 1) return;
  auto& r = ctx(*this).gfx();
  const int back = resource_sprite(ctx(*this), "spr_loading_back");
  const int fill = resource_sprite(ctx(*this), "spr_loading_fill");
  const int frame = resource_sprite(ctx(*this), "spr_loading_frame");
  constexpr double cx = 512, cy = 288;
  if (r.sprite_exists(back)) r.draw_sprite(back, 0, cx, cy);
  if (r.sprite_exists(fill)) {
    const double fw = r.sprite_width(fill), fh = r.sprite_height(fill);
    // A total of 0 (or a server's nonsense) shows the empty bar; more than the total, a full one.
    const double part = dl_size > 0 && std::isfinite(dl) ? std::clamp(dl / dl_size, 0.0, 1.0) : 0;
    // The strip runs from 40 pixels to 41 short of the full width: with fw 481, a part of 0.5
    // gives 40 + 400 * 0.5 = 240. The limits keep a very narrow sprite from giving a negative
    // strip or one wider than itself.
    const double strip = std::max(0.0, 40 + (fw - 81) * part);
    r.draw_sprite_part_ext(fill, 0, 0, 0, std::min(strip, fw), fh, cx - r.sprite_xorigin(fill),
                           cy - r.sprite_yorigin(fill), 1, 1, gfx::c_white, 1);
  }
  if (r.sprite_exists(frame)) r.draw_sprite(frame, 0, cx, cy);
}

void lang_control::on_screen_end() {
  curr_download.clear();
}

void lang_control::describe(nlohmann::json& out) const {
  out["lang_list"] = lang_list;
  out["pending_loc"] = pending_loc;
  out["load"] = load;
  out["dl"] = dl;
  out["dl_size"] = dl_size;
  out["curr_download"] = curr_download;
  out["device_code"] = device_code;
}

}  // namespace px
