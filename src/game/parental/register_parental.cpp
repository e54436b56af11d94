#include "game/parental/register_parental.hpp"

#include "game/core/game_context.hpp"
#include "game/parental/age_input_controller.hpp"

namespace px {

void register_parental(game_context& c) {
  c.add_run_long(run_long_moment::start, [](world& w) {
    if (!w.first<age_input_controller>()) w.create<age_input_controller>(0, 0, 0);
  });
}

}  // namespace px
