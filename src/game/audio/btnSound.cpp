/*
 * Flips the sound setting on a tap, carries the music setting along with it, and leaves showing,
 * playing and saving the result to after_sound_switch.
 */
#include "game/audio/btnSound.hpp"

#include "game/audio/btnMusic.hpp"
#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/entity/world.hpp"

namespace px {

void btnSound::on_create() {
  btn::on_create();
  sprite_index = resource_sprite(ctx(*this), "spr_btn_sound");
  image_index = ctx(*this).gs.sound;
}

void btnSound::on_action() {
  auto& c = ctx(*this);
  c.gs.sound = c.gs.sound == 0 ? 1 : 0;
  // gs.music was zeroed at sound-off, so it cannot supply the choice itself.
  if (c.gs.sound == 1) {
    const auto* m = w().get_as<btnMusic>(music);
    c.gs.music = m ? m->save : c.gs.music;
  } else {
    c.gs.music = 0;
  }
  after_sound_switch(w());
}

void btnSound::on_draw() {
  btn::on_draw();
  draw_switch_label(*this, "sound", ctx(*this).gs.sound != 0);
}

}  // namespace px
