/*
 * Finds the region meant by a tap from the pixels around it. hit_test_window clears the counters,
 * count_hit_samples fills them, and best_hit_region turns them into scores and picks the winner.
 */
#include "game/coloring/hit_test.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "runtime/entity/log.hpp"

namespace px {

void count_hit_samples(std::span<const std::uint8_t> window, int near_start, int near_end,
                       hit_counters& counts) {
  constexpr std::size_t row_bytes = static_cast<std::size_t>(hit_window) * 4;
  // A window that is too short adds no counts, so a full hit test then ends in -1.
  if (window.size() < row_bytes * static_cast<std::size_t>(hit_window)) return;
  // Rows 0 to 68 in steps of 2 make 35, so at most 35 x 35 = 1225 samples are taken.
  for (int r = 0; r < hit_window - 1; r += 2) {
    const bool row_inner = near_start < r && r < near_end;
    const std::uint8_t* row = window.data() + static_cast<std::size_t>(r) * row_bytes;
    for (int c = 0; c < hit_window - 1; c += 2) {
      const std::uint8_t* px = row + static_cast<std::size_t>(c) * 4;
      if (px[2] != 0) continue;
      const int v = px[0];
      ++counts.total[static_cast<std::size_t>(v)];
      if (row_inner && near_start < c && c < near_end) ++counts.inner[static_cast<std::size_t>(v)];
    }
  }
}

int best_hit_region(const hit_counters& counts, std::span<const std::uint8_t> present,
                    bool log_scores) {
  int best = -1;
  double best_score = 0;
  const int n_max = std::min(hit_regions, static_cast<int>(present.size()));
  for (int n = 0; n < n_max; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (present[i] == 0 || counts.total[i] == 0) continue;
    // An eye with 30 of 40 samples inside scores 0.75 and beats its surroundings with 70 of 700,
    // which score 0.1.
    const double score = static_cast<double>(counts.inner[i]) / counts.total[i];
    // A region seen only outside the inner window cannot win.
    if (score <= 0) continue;
    if (log_scores) log_line("slot# " + std::to_string(n) + "   " + std::to_string(score));
    if (score > best_score) {
      best_score = score;
      best = n;
    }
  }
  return best;
}

int hit_test_window(std::span<const std::uint8_t> window, int near_start, int near_end,
                    std::span<const std::uint8_t> present, hit_counters& counts, bool log_scores) {
  counts.total.fill(0);
  counts.inner.fill(0);
  count_hit_samples(window, near_start, near_end, counts);
  return best_hit_region(counts, present, log_scores);
}

}  // namespace px
