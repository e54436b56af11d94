/*
 * Worker threads claim paths by index and decode them into matching slots, while take() hands the
 * slots out by path. One mutex guards the slot states, the claim counter and the limit, and one
 * condition variable wakes both sides. The slow decoding runs outside the lock.
 */
#include "runtime/gfx/picture_prefetch.hpp"

#include <algorithm>

#include "runtime/gfx/image.hpp"

namespace px::gfx {

picture_prefetch::picture_prefetch(std::vector<std::string> paths, int workers, std::size_t ahead)
    : paths_(std::move(paths)),
      pictures_(paths_.size()),
      states_(paths_.size(), state::waiting),
      limit_(std::max<std::size_t>(1, ahead)),
      ahead_(std::max<std::size_t>(1, ahead)) {
  const int n = std::clamp(workers, 1, static_cast<int>(std::max<std::size_t>(1, paths_.size())));
  workers_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

picture_prefetch::~picture_prefetch() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : workers_) t.join();
}

void picture_prefetch::work() {
  for (;;) {
    std::size_t i = 0;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [&] { return stop_ || next_ >= paths_.size() || next_ < limit_; });
      if (stop_ || next_ >= paths_.size()) return;
      i = next_++;
      states_[i] = state::decoding;
    }
    prepared_picture p;
    p.ok = load_png(paths_[i], p.image, p.error);
    if (p.ok) {
      p.pixels = alpha_and_bbox(p.image, p.image.width, p.image.height);
      bleed_edges(p.image, p.image.width, p.image.height, p.pixels.alpha);
    }
    {
      std::lock_guard lock(m_);
      pictures_[i] = std::move(p);
      states_[i] = state::done;
    }
    cv_.notify_all();
  }
}

bool picture_prefetch::take(const std::string& path, prepared_picture& out) {
  std::unique_lock lock(m_);
  std::size_t i = 0;
  while (i < paths_.size() && (paths_[i] != path || states_[i] == state::taken)) ++i;
  if (i == paths_.size()) return false;
  // Raised before the wait, because a picture at or beyond the limit would never be started. With
  // ahead 3, taking index 4 moves the limit to 7, so 5 and 6 may start too.
  if (i + ahead_ > limit_) {
    limit_ = i + ahead_;
    cv_.notify_all();
  }
  cv_.wait(lock, [&] { return states_[i] == state::done; });
  out = std::move(pictures_[i]);
  pictures_[i] = {};
  states_[i] = state::taken;
  return true;
}

int prefetch_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0, which becomes -1 and is clamped to 1; eight cores give 3.
  return std::clamp(static_cast<int>(cores) - 1, 1, 3);
}

}  // namespace px::gfx
