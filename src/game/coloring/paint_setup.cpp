#include "game/coloring/paint_setup.hpp"

namespace px {

paint_setup setup_for(paint_host host, const std::string& scene, int page) {
  constexpr window_rect normal{23, 152, 736, 556};
  switch (host) {
    case paint_host::coloring:
      return {"scenes/" + scene + ".json", "spr_anim_scene_" + scene, 0.745, "start", false, 15,
              normal};
    case paint_host::scenarios: {
      const std::string p = scene + "_" + std::to_string(page);
      return {"scenarios/" + scene + "/" + p + ".json", "spr_anim_scenarios_" + p, 0.745, "start",
              false, 15, normal};
    }
    case paint_host::pixters_intro:
      return {"scenes/pixters.json", "spr_anim_scene_pixters", 1, "action_1", true, 80,
              {-208, -113, 1232, 688}};
    case paint_host::pixters_gallery:
      return {"scenes/pixters.json", "spr_anim_scene_pixters", 0.7, "action_1", true, 15, normal};
  }
  return {};
}

}  // namespace px
