/*
 * Toasts wait in a queue whose front is on screen; a push starts the countdown only when nothing
 * is showing, and the per-frame tick pops the front when it runs out.
 */
#include "runtime/platform/toast.hpp"

#include "runtime/entity/log.hpp"

namespace px {

void toast_queue::push_toast(const std::string& text) {
  log_line("toast: " + text);
  history_.push_back(text);
  if (history_.size() > 16) history_.pop_front();
  if (queue_.empty()) frames_left_ = frames_shown_;
  queue_.push_back(text);
  // Keep the one on screen; drop the oldest waiting ones.
  while (queue_.size() > max_waiting_ + 1) queue_.erase(queue_.begin() + 1);
}

void toast_queue::frame() {
  if (queue_.empty()) return;
  if (--frames_left_ > 0) return;
  queue_.pop_front();
  frames_left_ = queue_.empty() ? 0 : frames_shown_;
}

const std::string& toast_queue::current() const {
  // Static, so the reference returned while idle stays valid.
  static const std::string none;
  return queue_.empty() ? none : queue_.front();
}

void rating_prompt::Rate_new() {
  ++shown_;
  log_line("rating prompt shown");
}

}  // namespace px
