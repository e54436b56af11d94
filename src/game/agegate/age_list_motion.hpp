#pragma once
// The year list's scrolling: a drag moves the rows, a release glides on and always comes to
// rest with a row exactly in the centre. Whole layout units throughout, so a glide ends on
// its row exactly.
namespace px {

struct age_list_motion {
  static constexpr int space = 80;  // pixels per row
  static constexpr int drag_slop = 10;
  static constexpr int max_release_speed = 90;

  int total_years = 121;  // index of the last row
  int offset = 0;         // row k is centred at offset = space * k
  int scroll_speed = 0;   // pixels per frame; positive towards later rows
  int age = 0;            // the centred row
  bool md = false;        // a press is held
  bool scroll = false;    // the held press has become a drag
  int prev_y = 0, start_x = 0, start_y = 0;

  int bound() const { return space * total_years; }
  void place(int row);
  void press(int x, int y);
  // Every frame; touch_x/y are the held press's position (ignored when none is held).
  void step(int touch_x, int touch_y);
  // The held press comes up; rel_y is the touch's height above (-) or below (+) the centre.
  void release(int rel_y);
  // Shifts the offset and sets the speed so that a glide of length d over t steps ends on a row.
  void snap(int d, int t);
};

// The glide of a speed 2 * t: t * (|t| - 1) pixels.
int glide_length(int t);

}  // namespace px
