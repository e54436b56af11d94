#include "game/audio/register_audio.hpp"

#include "game/audio/bg.hpp"
#include "game/audio/fsnd.hpp"
#include "game/audio/snd.hpp"
#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"

namespace px {

namespace {
// The one effect path of the game: snd under the switches, into the sound session.
class snd_effects final : public effect_player {
 public:
  explicit snd_effects(game_context& c) : c_(c) {}
  sound::sound_handle play(std::string_view name, const effect_options& how) override {
    return px::snd(c_, name, how.loop, how.priority, how.in_session);
  }

 private:
  game_context& c_;
};

// The one voice path: snd_lfplay with its priority rule and call-back.
class lf_voices final : public voice_player {
 public:
  explicit lf_voices(game_context& c) : c_(c) {}
  void play(const std::string& line, int priority, callback done) override {
    snd_lfplay(c_, line, priority, done.target, done.command < 0 ? 0 : done.command);
  }

 private:
  game_context& c_;
};
}  // namespace

void register_audio(game_context& c) {
  // A test that brought its own recorders keeps them.
  if (!c.has_effects()) c.set_effects(c.make_provided<snd_effects>(c));
  if (!c.has_voices()) c.set_voices(c.make_provided<lf_voices>(c));
  c.add_run_long(run_long_moment::route, [](world& w) { make_run_long_entity<bg>(w, 0, 0, 2); });
}

}  // namespace px
