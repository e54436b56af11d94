#pragma once
// The screen a colourable picture belongs to: the catalogue's colouring screen, a story page,
// the pixters introduction and gallery (and whatever shows a picture next). The screen that
// creates the scene hands over its host; wherever screens differ, the scene asks the host.
// A new host derives from paint_host, gives its set-up and overrides what it does otherwise;
// every other call keeps the default, which is what most pictures do.
#include <memory>
#include <string>

#include "game/coloring/paint_setup.hpp"

namespace px {

class game_context;
class paint_scene;

class paint_host {
 public:
  virtual ~paint_host() = default;

  // The picture to load, where it stands and which of the common rules apply.
  virtual paint_setup setup(const game_context& c) const = 0;
  // The picture is loaded and placed; its regions are found next.
  virtual void loaded(paint_scene& /*s*/) {}
  // The picture's progress in the settings, as it opens and when it is complete.
  virtual void record_progress(paint_scene& /*s*/) {}
  // A frame after the picture appears.
  virtual void first_voice(paint_scene& /*s*/) {}

  // A press on the picture, before any colouring; true when it ends there.
  virtual bool tap(paint_scene& /*s*/, double /*x*/, double /*y*/) { return false; }
  // A region counted and the picture is not complete yet.
  virtual void counted(paint_scene& /*s*/) {}
  // The last region counted: by default the praise, and the playback three seconds later.
  virtual void completed(paint_scene& s);
  // The hint for uncoloured region n as its blink starts: by default the voice line.
  virtual void hint(paint_scene& s, int n);

  // A command the host takes before the scene does (the play and halfway commands); true when
  // taken.
  virtual bool command(paint_scene& /*s*/, int /*n*/) { return false; }
  // The playback starts; false keeps the picture standing.
  virtual bool playing(paint_scene& /*s*/) { return true; }
  // The playback plays straight through (the play button shows pause, not stop).
  virtual bool plays_through(const game_context& /*c*/) const { return false; }
  // The next button was pressed (the picture stopped by then is left): by default on to the
  // next catalogue entry not yet completed.
  virtual void next(paint_scene& s);
  // The sound of the start animation.
  virtual std::string start_sound(const game_context& c) const;
  // An animation pass ended.
  virtual void animation_end(paint_scene& /*s*/) {}
  // The scene's cue timer fired.
  virtual void cue(paint_scene& /*s*/) {}
};

// The catalogue's own pictures on the colouring screen: the hidden pixter (through
// paint_extensions), the thumbnail, the completed mark.
std::unique_ptr<paint_host> make_catalogue_host();

}  // namespace px
