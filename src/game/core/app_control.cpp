#include "game/core/app_control.hpp"

namespace px {

void app_control::on_create() {
  persistent = true;
  depth = -200;
}

}  // namespace px
