/*
 * Posts one message from each of two services through the poster it was given: one after a
 * countdown of frames, the other on its first init call. A flag set before posting keeps either
 * from posting twice.
 */
#include "runtime/services/extensions.hpp"

#include <string>

#include "runtime/entity/log.hpp"

namespace px {

asset_copy_report::asset_copy_report(bool phone, int frames, async_poster post)
    : active_(phone && frames >= 0), frames_left_(frames), post_(std::move(post)) {}

void asset_copy_report::frame() {
  if (!active_ || sent_) return;
  // Counts of 0 and 1 both send on the first call; 3 sends on the third.
  if (frames_left_ > 0) --frames_left_;
  if (frames_left_ > 0) return;
  sent_ = true;
  log_line("assets: copy report sent");
  if (post_) post_({{"id", "assets_copy"}});
}

void cross_promotion::init(int flag) {
  if (initialised_) return;
  initialised_ = true;
  log_debug("cross-promotion: initialised (" + std::to_string(flag) + ")");
  if (post_) post_({{"id", "SPromo"}, {"status", "ready"}});
}

}  // namespace px
