/*
 * Draws random numbers from one shared engine; bounds of zero or less give 0 without advancing it.
 */
#include "runtime/entity/random.hpp"

#include <chrono>

namespace px {

void random_source::randomize() {
  // A seed given through seed() wins here.
  if (fixed_) return;
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  engine_.seed(static_cast<std::uint64_t>(now));
}

int random_source::irandom(int n) {
  if (n <= 0) return 0;
  std::uniform_int_distribution<int> d(0, n);
  return d(engine_);
}

double random_source::random(double x) {
  if (x <= 0) return 0;
  std::uniform_real_distribution<double> d(0.0, x);
  return d(engine_);
}

}  // namespace px
