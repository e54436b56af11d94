#include "game/audio/register_audio.hpp"

#include "game/audio/bg.hpp"
#include "game/core/game_context.hpp"

namespace px {

void register_audio(game_context& c) {
  c.add_run_long(run_long_moment::route, [](world& w) {
    if (!w.first<bg>()) w.create<bg>(0, 0, 2);
  });
}

}  // namespace px
