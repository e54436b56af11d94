#pragma once
// Which region a tap means, from the identification image read back around the finger: the
// share of a region's samples that fall in the inner window wins, so a small region right
// under the finger (an eye) beats the large one around it.
#include <array>
#include <cstdint>
#include <span>

namespace px {

inline constexpr int hit_window = 70;  // near_size: the read-back window is 70 x 70 RGBA
inline constexpr int hit_regions = 200;

// Sample counters per red-byte value.
struct hit_counters {
  std::array<int, 256> total{};
  std::array<int, 256> inner{};
};

// The inner window bounds for a binding half-size h: (35 - h, 35 + h), both exclusive.
inline constexpr int near_start_of(int h) { return hit_window / 2 - h; }
inline constexpr int near_end_of(int h) { return hit_window / 2 + h; }

// Counts every second row and column of a 70 x 70 RGBA window (rows top first). A sample with
// a zero blue byte counts under its red byte; uncovered (all-zero) pixels therefore count for
// region 0, which only matters when region 0 exists.
void count_hit_samples(std::span<const std::uint8_t> window, int near_start, int near_end,
                       hit_counters& counts);

// The present region with the highest inner / total score above 0, ties to the lower number;
// -1 when none. Logs "slot# N   score" for each region that scores. `present` has one entry
// per region number 0..199.
int best_hit_region(const hit_counters& counts, std::span<const std::uint8_t> present,
                    bool log_scores = true);

// Both steps over one window; `counts` is reset first.
int hit_test_window(std::span<const std::uint8_t> window, int near_start, int near_end,
                    std::span<const std::uint8_t> present, hit_counters& counts,
                    bool log_scores = true);

}  // namespace px
