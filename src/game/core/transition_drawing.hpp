#pragma once
// What a screen transition needs from the renderer. Without one (no GL) a transition still
// runs its timing; it just draws nothing.

namespace px {

// One composed frame of a transition, in window pixels.
struct swap_frame {
  bool clear_black = false;  // the slide clears the window first
  bool draw_photo = false;   // the photograph of the screen left behind exists
  double photo_x = 0, photo_y = 0;
  double live_x = 0, live_y = 0;  // the live game image of the new screen
  double live_alpha = 1;
  bool blend_live = true;  // the cross-fade blends the live image over the photograph
  bool blur = false;       // shd_hrz_blur is selected for both images
  double blur_lvl = 0;
  double width = 0, height = 0;  // both images are drawn stretched to the port's size
};

class transition_drawing {
 public:
  virtual ~transition_drawing() = default;
  // A new photograph copying the game image, an id the calls below take; -1 when there is none.
  virtual int screen_to_sprite() = 0;
  virtual bool sprite_exists(int sprite) const = 0;
  virtual void delete_sprite(int sprite) = 0;
  // Draws one frame of the transition to the window.
  virtual void compose(const swap_frame& frame, int photo) = 0;
};

}  // namespace px
