#include "game/metrics/metric_control.hpp"

namespace px {

void metric_control::on_create() {
  persistent = true;
}

}  // namespace px
