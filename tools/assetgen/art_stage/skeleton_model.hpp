#pragma once
// A picture on its way to the game: bones, one layer per slot, animations; written as the
// skeleton JSON, its libGDX atlas and the atlas pages.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "svg.hpp"

namespace assetgen {

struct bone_def {
  std::string name, parent;  // parent empty for the root
  double x = 0, y = 0;       // pivot in canvas pixels, y down (absolute)
};

struct layer_def {
  std::string slot, bone;
  rgba_image image;       // the slot's picture at render_scale
  double left = 0, top = 0;  // its top-left corner in canvas pixels
  bool is_box = false;    // a tap zone: box instead of image
  rect_d box;             // canvas pixels
  bool shown = true;      // setup pose shows the attachment
  bool only_cvetik = false;  // lives in skin "cvetik" only
};

struct skeleton_model {
  double width = 0, height = 0;  // canvas
  double render_scale = 1;       // image pixels per canvas pixel
  std::vector<bone_def> bones;
  std::vector<layer_def> layers;
  nlohmann::ordered_json animations = nlohmann::ordered_json::object();
  std::vector<std::string> events;
  std::string hash;
};

// Reads bones and animations from a rig (canvas pixels, y down, degrees clockwise) into the
// model's y-up form. Slot bones come from its "slots" map. Returns "" or the reason it failed.
std::string apply_rig(skeleton_model& m, const nlohmann::json& rig);

// Reason the slot is unfit for a picture (empty = fine).
std::string check_slot_name(const std::string& name);

// Writes <dir>/<base>.json, <base>.atlas and the pages <base>.png, <base>2.png, ...
// Returns "" or the reason it failed.
std::string write_skeleton(const skeleton_model& m, const std::filesystem::path& dir, const std::string& base);

}  // namespace assetgen
