#include "game/core/mtPool.hpp"

namespace px {

void mtPool::on_create() {
  persistent = true;
}

}  // namespace px
