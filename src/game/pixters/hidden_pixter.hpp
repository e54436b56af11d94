#pragma once
// The pixter hidden in a colouring picture: its voice cues while the picture plays, and the
// find (a tap in the skeleton's collision box) that opens its colour.
#include "game/coloring/paint_extension.hpp"

namespace px {

class hidden_pixter final : public paint_extension {
 public:
  bool tap(paint_scene& s, double x, double y) override;
  void cue(paint_scene& s) override;

  // The pixter is found at (x, y): its colour opens and a pixter flies to the colour's button.
  static void find(paint_scene& s, double x, double y);
  // One voice cue: the first announces the pixter, the later ones ask for the tap.
  static void speak_cue(paint_scene& s);
};

}  // namespace px
