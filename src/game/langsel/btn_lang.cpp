/*
 * Draws one language button from the flags that lang_control sets on it. A language that still
 * needs its download while the network is down gets the grey shape and the off label; otherwise
 * the normal shape and the on label are used. Drawing goes from back to front: blinking outline,
 * shape, label, status icon.
 */
#include "game/langsel/btn_lang.hpp"

#include <cmath>
#include <utility>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

void btn_lang::on_create() {
  btn::on_create();
  // The grid is laid out on the reference area, which stays centred on every display.
  btn_auto_align = 0;
  sprite_index = resource_sprite(ctx(*this), "spr_btn_lang");
}

void btn_lang::on_draw() {
  auto& r = ctx(*this).gfx();
  const int base = resource_sprite(ctx(*this), "spr_btn_lang");
  const int grey = resource_sprite(ctx(*this), "spr_btn_lang_off");
  const bool offline_missing = online == 0 && download == 1;
  const int shape = offline_missing && r.sprite_exists(grey) ? grey : base;

  if (blink == 1) {
    hl_alpha += 0.06;
    if (hl_alpha > 2) hl_alpha -= 2;
    const int previous = r.shader_current();
    r.shader_set(r.shader("shd_obFill"));
    r.set_uniform_f("v_fcol", 0xED / 255.0f, 0xFF / 255.0f, 0x4A / 255.0f);
    // The distance from 1 turns the running value into a fade: 0 gives 1, 1 gives 0 and 1.5 gives
    // 0.5. At 0.06 a draw, one round takes about 33 draws.
    const double a = std::abs(hl_alpha - 1);
    for (const auto& [dx, dy] : {std::pair{4, 4}, {4, -4}, {-4, 4}, {-4, -4}})
      r.draw_sprite_ext(shape, 0, x + dx, y + dy, image_xscale, image_yscale, 0, gfx::c_white, a);
    // Without this the button itself would go through the outline's shader too.
    r.shader_set(previous);
  }

  const double label_scale = 0.8 * image_xscale;
  if (offline_missing) {
    r.draw_sprite_ext(shape, 0, x, y, image_xscale, image_yscale, 0, gfx::c_white, image_alpha);
    if (r.sprite_exists(spr_off))
      r.draw_sprite_ext(spr_off, 0, x - 20 * image_xscale, y, label_scale, 0.8 * image_yscale, 0,
                        gfx::c_white, image_alpha);
  } else {
    r.draw_sprite_ext(base, 0, x, y, image_xscale, image_yscale, 0, gfx::c_white, image_alpha);
    // Makes room for the icon at x + 72; without an icon the label stays centred.
    const double lx = sel == 1 || download == 1 ? x - 20 * image_xscale : x;
    if (r.sprite_exists(spr_on))
      r.draw_sprite_ext(spr_on, 0, lx, y, label_scale, 0.8 * image_yscale, 0, gfx::c_white,
                        image_alpha);
  }

  int icon = no_sprite;
  // A missing pack comes before the selection, so a selected language without its pack shows no
  // check.
  if (download == 1)
    icon = resource_sprite(ctx(*this), online == 1 ? "spr_download" : "spr_no_inet");
  else if (sel == 1)
    icon = resource_sprite(ctx(*this), "spr_check");
  if (icon != no_sprite && r.sprite_exists(icon))
    r.draw_sprite_ext(icon, 0, x + 72 * image_xscale, y, image_xscale, image_yscale, 0,
                      gfx::c_white, image_alpha);
}

void btn_lang::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["locale"] = locale;
  out["online"] = online;
  out["download"] = download;
  out["sel"] = sel;
  out["blink"] = blink;
  out["hl_alpha"] = hl_alpha;
}

}  // namespace px
