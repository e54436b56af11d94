#pragma once
// The picture frame: passes presses inside the picture on to the scene.
#include "game/core/mtObj.hpp"

namespace px {

class paint_frame final : public mtObj {
 public:
  const char* type_name() const override { return "paint_frame"; }
  void on_create() override;
  void on_draw() override {}
  // The frame picture's bounds grown by 30 units on every side.
  bool mt_hit(double px, double py) const override;
  void on_mt_press() override;

  // The collision box in layout units; the inner box forwards presses to the scene.
  struct box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double px, double py) const {
      return px >= left && px < right && py >= top && py < bottom;
    }
  };
  box collision_box() const;
  box forwarding_box() const;

  handle scene{};  // the picture the frame passes presses to
};

}  // namespace px
