// Breaks a house rule outside the audio layer: a sound played past effects().
void chime(game_context& c) { c.sound().play("snd_chime", false, 0); }
