#pragma once
// What other subsystems add to the catalogue's pictures (the hidden pixter). Colouring declares
// the calls; each owner implements the ones it needs and adds itself to the game's
// paint_extensions, so a new owner plugs in without editing colouring's files. What differs
// from screen to screen is the picture's host (paint_host.hpp), not an extension.
#include <vector>

namespace px {

class paint_scene;

class paint_extension {
 public:
  virtual ~paint_extension() = default;
  // Before any colouring of a catalogue picture; true when the tap ends there.
  virtual bool tap(paint_scene& /*s*/, double /*x*/, double /*y*/) { return false; }
  // The scene's cue timer fired (the hidden pixter's voice cues while the picture plays).
  virtual void cue(paint_scene& /*s*/) {}
  // A region took a colour (on any screen).
  virtual void coloured(paint_scene& /*s*/) {}
  // The last region took its colour (on any screen).
  virtual void completed(paint_scene& /*s*/) {}
};

// Every extension of the run, in the order they were added.
class paint_extensions {
 public:
  void add(paint_extension& e) { list_.push_back(&e); }
  template <class F>
  void each(F&& f) const {
    for (auto* e : list_) f(*e);
  }
  template <class F>
  bool any(F&& f) const {
    for (auto* e : list_)
      if (f(*e)) return true;
    return false;
  }

 private:
  std::vector<paint_extension*> list_;
};

}  // namespace px
