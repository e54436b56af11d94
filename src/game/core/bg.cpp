#include "game/core/bg.hpp"

namespace px {

void bg::on_create() {
  persistent = true;
}

}  // namespace px
