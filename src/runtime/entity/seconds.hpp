#pragma once
// A time in seconds as frames of the fixed loop, 60 a second (timers, counts, delays).

namespace px {

constexpr int seconds(double s) { return static_cast<int>(s * 60); }

}  // namespace px
