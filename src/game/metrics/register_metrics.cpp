#include "game/metrics/register_metrics.hpp"

#include "game/core/game_context.hpp"
#include "game/metrics/metric_control.hpp"

namespace px {

void register_metrics(game_context& c) {
  c.add_run_long(run_long_moment::start, [](world& w) {
    if (!w.first<metric_control>()) w.create<metric_control>(0, 0, 0);
  });
}

}  // namespace px
