#pragma once
// How each screen that hosts a colourable picture sets it up.
#include <string>

namespace px {

enum class paint_host { coloring, scenarios, pixters_intro, pixters_gallery };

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
};

// scene: the catalogue name (the story's on scenarios); page: scenarios_n.
paint_setup setup_for(paint_host host, const std::string& scene, int page);

}  // namespace px
