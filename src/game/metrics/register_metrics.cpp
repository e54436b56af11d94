/*
 * Registers a callback that makes the metric_control entity at the start moment of the run.
 */
#include "game/metrics/register_metrics.hpp"

#include "game/core/game_context.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/metrics/metric_control.hpp"

namespace px {

void register_metrics(game_context& c) {
  c.add_run_long(run_long_moment::start, [](world& w) {
    make_run_long_entity<metric_control>(w, 0, 0, 0);
  });
}

}  // namespace px
