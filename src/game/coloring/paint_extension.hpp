#pragma once
// What other subsystems add to the colouring of a picture (the hidden pixter, the pixters
// introduction, the pointing hands). Colouring declares the calls; each owner implements the
// ones it needs and adds itself to the game's paint_extensions, so a new owner plugs in
// without editing colouring's files.
#include <vector>

namespace px {

class paint_scene;

class paint_extension {
 public:
  virtual ~paint_extension() = default;
  // Before any colouring; true when the tap ends there.
  virtual bool tap(paint_scene& /*s*/, double /*x*/, double /*y*/) { return false; }
  // The scene's cue timer fired (the hidden pixter's voice cues while the picture plays).
  virtual void cue(paint_scene& /*s*/) {}
  // A region took a colour.
  virtual void coloured(paint_scene& /*s*/) {}
  // The introduction's steps: a region counted (not complete), the picture complete, and the
  // hint (voice line and hand) for region n.
  virtual void intro_counted(paint_scene& /*s*/) {}
  virtual void intro_completed(paint_scene& /*s*/) {}
  virtual void intro_hint(paint_scene& /*s*/, int /*n*/) {}
  // The pixters screen's picture ended an animation pass, and the commands that screen owns
  // (the introduction's play, the halfway); true when the command was taken.
  virtual void animation_end(paint_scene& /*s*/) {}
  virtual bool command(paint_scene& /*s*/, int /*n*/) { return false; }
  // A story playing through ended its page's animation: the story screen turns the page (the
  // scene may be gone afterwards); true when taken.
  virtual bool story_page_end(paint_scene& /*s*/) { return false; }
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
