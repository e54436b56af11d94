#pragma once
// A picture as it looks finished, away from the colouring screen: the start pose, every region
// in its saved colour with the line art over it, without the frame. The gallery's thumbnails,
// the exported files and the printed pages are made with it.
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/gfx/image.hpp"

namespace px {

class game_context;

struct finished_picture_request {
  std::string skeleton;  // relative to the assets root: "scenes/fox.json"
  bool in_save_area = false;  // relative to the save area instead (a family's own picture)
  const nlohmann::json* colours = nullptr;  // a save map ("0".."199" -> colour); none: blank
  double scale = 1;      // 1: one pixel per unit of the skeleton, its full resolution
};

struct finished_picture {
  gfx::rgba_image image;
  int regions = 0;   // colourable regions of the picture
  int coloured = 0;  // of them, those with a colour other than white
};

// False with a reason when the skeleton cannot be read or drawn.
bool render_finished_picture(game_context& c, const finished_picture_request& request,
                             finished_picture& out, std::string& error);

// Regions of a skeleton that the save map gives a colour other than white; -1 when its slot
// names cannot be read. Reads the skeleton's JSON only, no pictures.
int coloured_regions(game_context& c, const std::string& skeleton, const nlohmann::json& colours,
                     bool in_save_area = false);

}  // namespace px
