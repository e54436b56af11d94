#pragma once
// Touch receivers: entities that the touch pool delivers presses and releases to.
#include "runtime/entity/entity.hpp"

namespace px {

// A touch receiver: the pool delivers presses and releases to it. A control runs its call-back
// (an entity and one of its commands) when it acts, so it never needs to know its owner's type.
class mtObj : public entity {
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

  // Runs the call-back; nothing when it is unset or its entity is gone.
  void act();
  callback action;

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
