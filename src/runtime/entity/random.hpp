#pragma once
// The one random generator of the run. A fixed seed (--seed) makes the run repeatable, and
// then randomize() keeps that seed.
#include <cstdint>
#include <random>
#include <vector>

namespace px {

class random_source {
 public:
  void seed(std::uint64_t s) {
    fixed_ = true;
    engine_.seed(s);
  }
  // Seeds from the clock unless a fixed seed was given.
  void randomize();
  // Integer in [0, n].
  int irandom(int n);
  // Real in [0, x).
  double random(double x);
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(irandom(static_cast<int>(i - 1)));
      std::swap(v[i - 1], v[j]);
    }
  }
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_{5489u};
  bool fixed_ = false;
};

}  // namespace px
