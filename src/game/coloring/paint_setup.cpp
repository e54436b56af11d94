/*
 * Turns a layout into the settings its picture starts with. Each case fills the leading fields of
 * paint_setup in their declared order, then changes flags that differ from the defaults, so
 * reordering those fields would break the lists here.
 */
#include "game/coloring/paint_setup.hpp"

namespace px {

paint_setup setup_for(paint_layout layout, const std::string& scene, int page) {
  constexpr window_rect normal{23, 152, 736, 556};
  paint_setup s;
  switch (layout) {
    case paint_layout::coloring:
      s = {"scenes/" + scene + ".json", "spr_anim_scene_" + scene, 0.745, "start", false, 15,
           normal};
      s.thumbnail = true;
      return s;
    case paint_layout::scenarios: {
      // Story "a" on page 2 gives "a_2", hence "scenarios/a/a_2.json".
      const std::string p = scene + "_" + std::to_string(page);
      s = {"scenarios/" + scene + "/" + p + ".json", "spr_anim_scenarios_" + p, 0.745, "start",
           false, 15, normal};
      return s;
    }
    case paint_layout::pixters_intro:
      s = {"scenes/pixters.json", "spr_anim_scene_pixters", 1, "action_1", true, 80,
           {-208, -113, 1232, 688}};
      s.keeps_colours = false;
      s.hint_at_start = false;
      s.clearing_undoes_progress = false;
      s.clearing_stops = false;
      return s;
    case paint_layout::pixters_gallery:
      s = {"scenes/pixters.json", "spr_anim_scene_pixters", 0.7, "action_1", true, 15, normal};
      s.clearing_undoes_progress = false;
      return s;
  }
  // Reached only for a value outside the enum; the file name is then empty.
  return s;
}

}  // namespace px
