#include "game/core/start.hpp"

#include <cmath>
#include <filesystem>

#include "game/content/catalogue.hpp"
#include "game/core/app_control.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/mtPool.hpp"
#include "game/core/screens.hpp"
#include "game/core/settings.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/seconds.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {
namespace {
constexpr double start_screen_w = 1024, start_screen_h = 575;

// The start animation: numbered frames in the asset tree, "sprites/spr_start_0.png" on. None
// found gives no sprite, and the entity counts a stand-in animation itself.
int load_start_animation(game_context& c) {
  std::vector<std::string> frames;
  for (int i = 0;; ++i) {
    auto file =
        std::filesystem::path(c.assets_dir) / "sprites" / ("spr_start_" + std::to_string(i) + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) break;
    frames.push_back(file.string());
  }
  if (frames.empty()) return no_sprite;
  std::string error;
  int sprite = c.gfx().sprite_add_frames(frames, 0, 0, error);
  if (sprite == no_sprite) {
    log_line("start: animation not loaded: " + error);
    return no_sprite;
  }
  c.gfx().sprite_set_origin(sprite, c.gfx().sprite_width(sprite) / 2,
                           c.gfx().sprite_height(sprite) / 2);
  return sprite;
}

// Phones and tablets copy their assets first and say so; desktop builds have them at hand.
bool waits_for_asset_copy(int os) {
  return os == os_android || os == os_ios;
}
}  // namespace

void startupset(game_context& c) {
  game_state& gs = c.gs;
  c.plat().extension_init();
  c.plat().extension_set_project("pixters");
  c.w().rng().randomize();
  c.plat().set_power_saving(false);
  gs.draw_colors = draw_colors_list();
  gs.draw_col = 0;
  gs.alive_col = alive_col_list();
  gs.scene.clear();
  gs.scene_n = 0;
  gs.update_lang = 0;
  gs.next_room = no_screen;
  gs.load_res = {};
  gs.load_res_name = {};
  gs.hello = 0;
  get_setting(c);
}

void start::on_create() {
  auto& c = ctx(*this);
  game_state& gs = c.gs;
  // The animation plays only where start-up waits for the asset copy; the desktop routes on
  // its second frame, so decoding and uploading the frames there would be for nothing.
  if (waits_for_asset_copy(c.system_os)) sprite_index = load_start_animation(c);
  arm(2, 1);
  startupset(c);
  gs.game_width = start_screen_w;
  gs.game_height = start_screen_h;
  gs.view_x = 0;
  gs.view_y = 0;
  gs.view_x_end = start_screen_w;
  gs.display_w = start_screen_w;
  gs.display_h = start_screen_h;
  gs.view_delta_h = 0;
  gs.os_type = c.system_os;
  c.make_run_long(run_long_moment::start);
  if (!waits_for_asset_copy(gs.os_type)) {
    command(cmd_create_objects);
    arm(0, 1);
  } else {
    // Phones show the start animation with its jingle while their assets are copied.
    c.effects().snd("snd_startup");
  }
  assets_init = 0;
}

int start::animation_frames() const {
  if (sprite_index != no_sprite && w().hooks().sprite_frames) {
    return w().hooks().sprite_frames(sprite_index);
  }
  return placeholder_frames;
}

bool start::shows_last_frame() const {
  return std::floor(image_index) >= static_cast<double>(animation_frames() - 1);
}

void start::on_async(const nlohmann::json& message) {
  if (!message.is_object() || message.value("id", nlohmann::json()) != "assets_copy") return;
  assets_init = 1;
  if (image_speed == 0) command(cmd_create_objects);
}

void start::on_step() {
  // Without a loaded animation sprite the world cannot play it; count its frames here.
  if (sprite_index != no_sprite || image_speed == 0 || routed_) return;
  image_index += image_speed;
  if (image_index >= placeholder_frames) on_animation_end();
}

void start::on_animation_end() {
  image_speed = 0;
  image_index = animation_frames() - 1;
  if (assets_init == 1) command(cmd_create_objects);
}

void start::on_command(int n) {
  if (n != cmd_create_objects) return;
  // Both waits can be satisfied more than once (a repeated report); the objects exist once.
  if (objects_created_) return;
  objects_created_ = true;
  log_debug("start: create objects");
  startupset(ctx(*this));
  make_run_long_entity<app_control>(w(), 1, 1, -1);
  ctx(*this).make_run_long(run_long_moment::objects);
  arm(1, seconds(3));
}

void start::on_timer(int n) {
  auto& c = ctx(*this);
  if (n == 0) {
    route();
  } else if (n == 1) {
    arm(0, seconds(2));
    log_debug("start: create objects end");
  } else if (n == 2) {
    setup_view(c);
  }
}

void start::on_draw() {
  auto& c = ctx(*this);
  drawn_ = true;
  c.gfx().clear(gfx::c_white, 1);
  if (sprite_index != no_sprite && (c.gfx().sprite_exists(sprite_index))) {
    entity::on_draw();
  }
  auto& t0 = timer[0];
  if (shows_last_frame() && t0 > 2) t0 = 1;
}

void start::route() {
  auto& c = ctx(*this);
  game_state& gs = c.gs;
  routed_ = true;
  // The transition fades out of a photograph of this screen. On the desktop it routes before
  // it has drawn once, so put its white there: the window shows white at once, not black.
  if (!drawn_) {
    auto& r = c.gfx();
    if (const int app = r.application_surface(); r.surface_exists(app)) {
      r.push_target(app);
      r.clear(gfx::c_white, 1);
      r.pop_target();
    }
  }
  if (sprite_index != no_sprite) c.gfx().sprite_delete(sprite_index);
  sprite_index = no_sprite;

  make_run_long_entity<mtPool>(w(), 0, 0, -1);
  c.make_run_long(run_long_moment::route);

  if (gs.current_mod != "XX" && gs.current_mod != "en") {
    const std::string rs = c.find<pack_check>().remote_assets_check(gs.current_mod);
    log_line("use_rasc rs = " + rs);
    if (rs != R"({"r":"ready"})") {
      auto answer = nlohmann::json::parse(rs, nullptr, false);
      if (answer.is_object() && answer.value("r", nlohmann::json()) == "not_ready") {
        gs.update_lang = 1;
        room_goto_ext(c, rm_langSel, 0, 1);
        return;
      }
    }
  }
  if (gs.current_mod == "XX") {
    room_goto_ext(c, rm_langSel, 0, 1);
  } else if (c.settings().pixt_intro()) {
    room_goto_ext(c, rm_pixters, 0, 1);
  } else {
    room_goto_ext(c, rm_menu, 0, 1);
  }
}

void start::describe(nlohmann::json& out) const {
  out["assets_init"] = assets_init;
}

}  // namespace px
