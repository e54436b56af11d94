/*
 * Flips the music switch and carries the change to what shows or plays it. A press updates the
 * game state first; after_sound_switch then copies that state to the buttons' pictures, has the bg
 * start or stop its track, and passes the context to set_setting. Drawing reads the state again
 * for the label's colour.
 */
#include "game/audio/btnMusic.hpp"

#include <algorithm>

#include "game/audio/bg.hpp"
#include "game/audio/btnSound.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/settings.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px {

namespace {
// Red is the lowest byte, blue the highest of the three.
constexpr std::uint32_t label_on = 0x007400;   // red 0, green 116, blue 0
constexpr std::uint32_t label_off = 0x000073;  // red 115, green 0, blue 0
}  // namespace

// The label (centred on its own origin) 20 units to the right of the switch's centre, inside
// the pill beside its icon.
void draw_switch_label(entity& e, std::string_view key, bool on) {
  auto& r = ctx(e).gfx();
  const int label = text_picture(ctx(e).gs, key);
  if (label < 0 || !r.sprite_exists(label)) return;
  r.draw_sprite_ext(label, 0, e.x + 20, e.y, 1, 1, 0, on ? label_on : label_off, 1);
}

void after_sound_switch(world& w) {
  auto& c = ctx(w);
  for (auto* m : w.all<btnMusic>()) m->image_index = c.gs.music;
  for (auto* s : w.all<btnSound>()) s->image_index = c.gs.sound;
  if (auto* b = run_long_entity<bg>(w)) b->music_switched();
  set_setting(c);
}

void btnMusic::on_create() {
  btn::on_create();
  auto& c = ctx(*this);
  sprite_index = resource_sprite(c, "spr_btn_music");
  image_index = c.gs.music;
  save = c.gs.music;
}

void btnMusic::on_action() {
  auto& c = ctx(*this);
  c.gs.music = c.gs.music == 0 ? 1 : 0;
  save = c.gs.music;
  // Music turned on while sound is 0 sets sound to 1 as well; music turned off leaves sound as it
  // was.
  if (c.gs.sound == 0) c.gs.sound = c.gs.music;
  after_sound_switch(w());
}

void btnMusic::on_draw() {
  btn::on_draw();
  draw_switch_label(*this, "music", ctx(*this).gs.music != 0);
}

void btnMusic::describe(nlohmann::json& out) const {
  btn::describe(out);
  out["save"] = save;
}

}  // namespace px
