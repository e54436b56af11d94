/*
 * Draws one picture behind the screen and holds one music handle across screen changes. A screen
 * start begins a track if msc is -1, then loads the picture; a screen end stops the track unless
 * the next screen shares it. A handle kept that way makes the following start leave the music
 * running.
 */
#include "game/audio/bg.hpp"

#include "game/audio/snd.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

background_choice background_for(int screen) {
  if (screen == rm_scenarios_preview || screen == rm_scenarios) {
    return {"background/scenarios_bg.png", "spr_bg_scenarios"};
  }
  return {"background/menu_bg.png", "spr_bg_menu"};
}

void bg::on_create() {
  persistent = true;
  // Half of 1024 by 575, the reference area.
  x = xstart = 512;
  y = ystart = 287.5;
  spr = -1;
  msc = -1;
}

void bg::on_screen_start() {
  screen_music_start();
  // Loaded on demand: released at each screen change and found again here.
  const auto choice = background_for(w().current_screen());
  spr_name = choice.name;
  spr = loadSprite(ctx(*this), choice.file, choice.name);
}

void bg::on_screen_end() {
  screen_music_end();
}

void bg::screen_music_start() {
  auto& c = ctx(*this);
  if (msc < 0) {
    const auto track = screen_track(w().current_screen());
    const auto h = track.empty() ? sound::sound_handle{} : snd(c, track, true, 1, false);
    // No track or no handle leaves msc at -1, so the next screen start tries again.
    msc = h ? static_cast<std::int64_t>(h.id) : -1;
  }
  // A story playing through brings its own sound; its pages fade the music back.
  if (msc >= 0 && w().current_screen() == rm_scenarios && c.gs.scenarios_play != 0)
    c.sound().set_gain(sound::sound_handle{static_cast<std::uint64_t>(msc)}, 0);
}

void bg::screen_music_end() {
  auto& c = ctx(*this);
  if (msc < 0) return;
  // next_room must already name the coming screen here, or the wrong track is compared.
  const auto next = screen_track(c.gs.next_room);
  // Screens that share a track keep it running, through the transition screen.
  if (!next.empty() && c.sound().is_playing(next)) return;
  c.sound().stop(sound::sound_handle{static_cast<std::uint64_t>(msc)});
  msc = -1;
}

// Expects gs.music to hold its new value; with music on and a handle held it changes nothing.
void bg::music_switched() {
  auto& c = ctx(*this);
  if (c.gs.music == 0) {
    if (msc >= 0) c.sound().stop(sound::sound_handle{static_cast<std::uint64_t>(msc)});
    msc = -1;
  } else if (msc < 0) {
    const auto h = snd(c, "msc_menu", true);
    msc = h ? static_cast<std::int64_t>(h.id) : -1;
  }
}

void bg::on_draw() {
  auto* r = &ctx(*this).gfx();
  if (!r->sprite_exists(spr)) return;
  r->draw_sprite(spr, 0, x, y);
}

void bg::describe(nlohmann::json& out) const {
  out["msc"] = msc;
  out["spr"] = spr;
  out["spr_name"] = spr_name;
}

}  // namespace px
