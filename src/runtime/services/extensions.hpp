#pragma once
// Two small outside services of the phone builds: the asset-copy report and the
// cross-promotion extension.
#include "runtime/services/async_poster.hpp"

namespace px {

// Phones copy their asset files on first start and report {"id":"assets_copy"} once per
// launch when done; here the copy is simulated by a wait of some frames. Desktops never report.
class asset_copy_report {
 public:
  // frames < 0: never (a script posts it itself).
  asset_copy_report(bool phone, int frames, async_poster post);
  void frame();
  bool sent() const { return sent_; }

 private:
  bool active_;
  int frames_left_;
  async_poster post_;
  bool sent_ = false;
};

// The cross-promotion extension: initialised once, it answers with its readiness message.
class cross_promotion {
 public:
  explicit cross_promotion(async_poster post) : post_(std::move(post)) {}
  void init(int flag);
  bool initialised() const { return initialised_; }

 private:
  async_poster post_;
  bool initialised_ = false;
};

}  // namespace px
