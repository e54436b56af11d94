#pragma once
// Short texts shown over the game for a moment, one after another. The renderer draws
// current(); this keeps the queue and the timing in frames.
#include <cstddef>
#include <deque>
#include <string>

namespace px {

class toast_queue {
 public:
  explicit toast_queue(int frames_shown = 120, std::size_t max_waiting = 8)
      : frames_shown_(frames_shown), max_waiting_(max_waiting) {}

  // Queues the text (logged); the oldest waiting one is dropped if too many wait.
  void push_toast(const std::string& text);
  // Advances the shown toast by one frame.
  void frame();

  // The text on screen now, "" when none.
  const std::string& current() const;
  int frames_left() const { return frames_left_; }
  int frames_shown() const { return frames_shown_; }
  std::size_t waiting() const { return queue_.size(); }
  // The latest texts pushed, oldest first (the state dump shows them).
  const std::deque<std::string>& history() const { return history_; }

 private:
  int frames_shown_;
  std::size_t max_waiting_;
  std::deque<std::string> queue_;  // front is the one shown while frames_left_ > 0
  int frames_left_ = 0;
  std::deque<std::string> history_;
};

// The store-rating prompt. There is no store on the desktop: the request is logged and
// counted so that tests and scripts see it.
class rating_prompt {
 public:
  void Rate_new();
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

}  // namespace px
