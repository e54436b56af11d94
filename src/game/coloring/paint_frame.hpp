#pragma once
// The picture frame: a press inside the picture is its action, the scene's
// (paint_scene::set_frame), which reads the point from it; it slides the palette panel between
// its two pages.
#include "game/core/mtObj.hpp"

namespace px {

class paint_frame final : public mtObj {
 public:
  static constexpr double page_1_offset = -215;
  // The page switches' actions.
  static constexpr int cmd_to_page_0 = 1, cmd_to_page_1 = 2;

  const char* type_name() const override { return "paint_frame"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;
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

  // Starts a slide of the colour buttons between the offsets 0 (page 0) and -215 (page 1). A
  // slide turned back half-way mirrors its progress so the panel reverses from where it is.
  void set_move(double from, double to);
  // The page switches it greys as it slides; their maker hands them over.
  void set_switches(handle prev, handle next);
  // Shows page 1 at once, no slide.
  void jump_to_page_1();
  // One frame of the slide (cnt, offset, spd), without placing the buttons.
  void advance_slide();

  // The scene's hidden pixter holds a colour while the picture plays: the corner shows it. The
  // scene says so.
  bool pixter_hint = false;

  // Slide state. spd is never reset: it carries over from one slide to the next.
  double offset = 0;
  double xx_move_start = 0, xx_move_finish = 0;
  double cnt = 1;  // 1 = at rest
  double spd = 0;
  bool show_dots = true;  // off for the one-page panel of the introduction

 private:
  void draw_pixter_hint();
  handle switches_[2];
  int corner_ = no_sprite, pixter_col_ = no_sprite, pixter_line_ = no_sprite,
      question_ = no_sprite;
  int spr_panel = no_sprite, spr_dot_off = no_sprite, spr_dot_on = no_sprite;
};

}  // namespace px
