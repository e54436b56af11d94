#pragma once
// Screen changes as the player sees them: photograph the screen being left, pass one frame on
// the empty screen `swap` (where on-demand sprites are released), then blend the photograph
// into the new screen.
#include "game/core/transition_drawing.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class game_context;

// mode 0 cross-fade (any mode but 1), 1 blurred slide; clear 1 releases on-demand sprites.
void room_goto_ext(game_context& c, int target, int mode = 0, int clear = 1);

// Creation of the swap screen: the old screen's entities have ended and no entity has begun
// the new one yet, so the release runs here, before persistent entities (the background) look
// for their pictures again.
void begin_swap_screen(world& w);

// What the transition shows at progress pos, centred in the window.
swap_frame plan_swap_frame(int type, double pos, bool has_photo, double window_w, double window_h,
                           double display_w, double display_h);

// Lives across both screen changes and composes the window until pos reaches 1.
class swap_room final : public entity {
 public:
  enum command_id { cmd_start = 0 };

  const char* type_name() const override { return "swap_room"; }
  void on_create() override;
  void on_command(int n) override;
  void on_screen_start() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  // One composed frame; the renderer runs it instead of its automatic presentation.
  void compose();

  int type = 0;
  int clear = 1;
  double pos = 0;
  int draw_swap = 0;
  double anim_sped = 0.1;
  int photo = -1;  // the photograph's sprite

 private:
  void finish();
};

}  // namespace px
