#pragma once
// Touch receivers: entities that the touch pool delivers presses and releases to.
#include "runtime/entity/entity.hpp"

namespace px {

// Any entity may answer the device back key; the pool gives it to the one on top.
class back_key_tracker {
 public:
  virtual ~back_key_tracker() = default;
  int track_back_key = 0;
};

class mtObj : public entity, public back_key_tracker {
 public:
  // The four touch events.
  virtual void on_mt_press() {}           // a touch went down on it
  virtual void on_mt_release() {}         // the followed touch came up over it
  virtual void on_mt_global_press() {}    // global receivers: any touch went down
  virtual void on_mt_global_release() {}  // the followed touch (or, global, any) came up

  // Is the point (layout units) on the receiver: the opaque pixels of its picture with
  // mt_prec 1, the picture's bounding box otherwise. No picture, no hit.
  virtual bool mt_hit(double px, double py) const;

  void describe(nlohmann::json& out) const override;

  int mt_enable = 1;
  int mt_prec = 0;
  int mt_global = 0;
  int mt_devId_p = -1;
  double mt_mouse_x = 0, mt_mouse_y = 0;
  double mt_mouse_xprev = 0, mt_mouse_yprev = 0;
  int mt_over = 0;
  int mt_globalDevId = -1;
};

}  // namespace px
