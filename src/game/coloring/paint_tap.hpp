#pragma once
// A tap on the picture becomes a coloured region: the hit test on the identification image,
// the spreading fill, progress and completion; clearing the last colour again; the hint that
// blinks an uncoloured region when the child waits.
namespace px {

class paint_scene;

// A press the frame passed on, in layout units.
void paint_tap(paint_scene& s, double x, double y);
// The region under (x, y) in the scene's current pose, or -1. Draws the identification image
// and reads back only the 70 x 70 window around the point.
int paint_hit_test(paint_scene& s, double x, double y);
// Gives region n the selected colour, the fill spreading from (x, y).
void paint_apply_colour(paint_scene& s, int n, double x, double y);
// Takes the colour off the region that counted last (callers check scene_hit_cnt > 0).
void paint_clear_last(paint_scene& s);
// Every frame: the hint blink and the fading clear animations.
void paint_tap_step(paint_scene& s);
// The hint timer fired.
void paint_hint_fired(paint_scene& s);

}  // namespace px
