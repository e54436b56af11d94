/*
 * Moves the hint hand through its stages frame by frame: a pulse, then in mode 1 a glide and a
 * second pulse, after which it destroys itself.
 */
#include "game/coloring/help_hand.hpp"

#include <cmath>

#include "game/core/game_context.hpp"
#include "game/core/sprite_loader.hpp"

namespace px {

void destroy_help_hands(world& w) {
  for (auto* h : w.all<help_hand>()) w.destroy(*h);
}

void help_hand::on_create() {
  // The origin is the fingertip.
  sprite_index = loadSprite(ctx(*this), "UI/help_hand.png", "spr_help_hand", 45, 15);
  image_angle = 25;
  image_speed = 0;
  image_xscale = image_yscale = 1;
}

void help_hand::glide_to(double tx, double ty) {
  mode = 1;
  next_x = tx;
  next_y = ty;
}

void help_hand::on_step() {
  if (gliding_) {
    // Capped at 1 so that the last step lands exactly on the target.
    along_ = std::min(1.0, along_ + m_speed);
    x = from_x_ + (next_x - from_x_) * along_;
    y = from_y_ + (next_y - from_y_) * along_;
    if (along_ >= 1) {
      gliding_ = false;
      in_pos = 1;
      help_cnt = 0;
    }
    return;
  }
  // The scale runs from 1 down to 0.75 at count 1 and back; the count passes 2 on the 23rd frame.
  help_cnt += 0.09;
  image_xscale = image_yscale = 0.75 + std::abs(help_cnt - 1) * 0.25;
  if (help_cnt <= 2) return;
  image_xscale = image_yscale = 1;
  if (mode == 0 || in_pos == 1) {
    w().destroy(*this);
    return;
  }
  const double d = std::hypot(next_x - x, next_y - y);
  // Already at the target: no glide, and no division by zero below.
  if (d < 1e-9) {
    w().destroy(*this);
    return;
  }
  from_x_ = x;
  from_y_ = y;
  along_ = 0;
  // A way of 300 units gives 0.05, so 20 frames.
  m_speed = 15 / d;  // 15 units a frame
  gliding_ = true;
}

void help_hand::describe(nlohmann::json& out) const {
  out["mode"] = mode;
  out["in_pos"] = in_pos;
  out["help_cnt"] = help_cnt;
  out["next_x"] = next_x;
  out["next_y"] = next_y;
}

}  // namespace px
