#pragma once
// Messages from other threads (downloads, SDK call-backs) wait here until the frame loop
// delivers them between frames.
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

namespace px {

class async_queue {
 public:
  void push(nlohmann::json message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
  }
  std::deque<nlohmann::json> take_all() {
    std::lock_guard lock(mutex_);
    std::deque<nlohmann::json> out;
    out.swap(queue_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<nlohmann::json> queue_;
};

}  // namespace px
