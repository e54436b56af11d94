#pragma once
// How each screen that hosts a colourable picture sets it up.
#include <string>

namespace px {

// The rows of the set-up table: the catalogue's colouring screen, a story page, the pixters
// introduction and the pixters gallery.
enum class paint_layout { coloring, scenarios, pixters_intro, pixters_gallery };

struct window_rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct paint_setup {
  std::string file;   // skeleton JSON, relative to the assets root
  std::string cache;  // sprite cache name
  double scale = 1;
  std::string first_animation;
  bool runs_at_once = false;
  int clean_time = 15;
  window_rect window;
  // The colours come from the scene's save map and go back to it a second after each fill.
  bool keeps_colours = true;
  // The save also writes the picture the menu shows as the scene's thumbnail.
  bool thumbnail = false;
  // The hint's timer runs from the start (the introduction starts it itself).
  bool hint_at_start = true;
  // Taking a colour off again undoes the picture's progress: the "cleared" event, the save,
  // the completed mark and the next button.
  bool clearing_undoes_progress = true;
  // Taking a colour off stops the playback first.
  bool clearing_stops = true;
  // The file lies in the save area (a family's own picture), not in the asset tree.
  bool in_save_area = false;
};

// scene: the catalogue name (the story's on scenarios); page: scenarios_n.
paint_setup setup_for(paint_layout layout, const std::string& scene, int page);

}  // namespace px
