#pragma once
// Pictures decoded on worker threads a few ahead of their use: a screen that loads many of them
// in a row waits for the slowest decode instead of the sum of all. Only the CPU side is done
// here (PNG decode, alpha mask and box, edge bleed); textures are still made on the GL thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/sprite_pixels.hpp"

namespace px::gfx {

// One picture as a one-frame sprite needs it.
struct prepared_picture {
  bool ok = false;
  std::string error;  // when not ok, as load_png gives it
  rgba_image image;   // edges bled
  sprite_pixels pixels;
};

class picture_prefetch {
 public:
  // Starts decoding `paths` in their order; at most `ahead` pictures run ahead of the furthest
  // one taken, which bounds the memory held.
  picture_prefetch(std::vector<std::string> paths, int workers, std::size_t ahead);
  ~picture_prefetch();  // stops the workers; pictures not taken are dropped
  picture_prefetch(const picture_prefetch&) = delete;
  picture_prefetch& operator=(const picture_prefetch&) = delete;

  // The picture decoded for `path`, waiting for it if need be; false when `path` was not
  // asked for or was taken already.
  bool take(const std::string& path, prepared_picture& out);

 private:
  enum class state : unsigned char { waiting, decoding, done, taken };
  void work();

  std::vector<std::string> paths_;
  std::vector<prepared_picture> pictures_;
  std::vector<state> states_;
  std::size_t next_ = 0;   // the next picture a worker starts
  std::size_t limit_ = 0;  // workers start pictures below it
  std::size_t ahead_;
  bool stop_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::thread> workers_;
};

// Workers for a prefetch on this machine: a core stays for the game's own thread.
int prefetch_workers();

}  // namespace px::gfx
