#pragma once
// Short failure messages the desktop build shows over the game for a few seconds without
// stopping it (a picture that would not load). Drawn on the finished window image.
#include <deque>
#include <string>

namespace px {

namespace gfx {
class renderer;
}

class notice_board {
 public:
  static constexpr int frames_shown = 4 * 60;
  static constexpr std::size_t max_shown = 6;
  static constexpr int min_window_h = 200;
  static constexpr int fade_frames = 30;  // the last frames, in which a message fades out

  void post(const std::string& text);
  // One frame passes: messages whose time is up go.
  void frame();
  // Window pixels, top-left corner, newest last.
  void draw(gfx::renderer& r) const;

  struct notice {
    std::string text;
    int frames_left = 0;
  };
  const std::deque<notice>& shown() const { return shown_; }

 private:
  std::deque<notice> shown_;
};

}  // namespace px
