#pragma once
// THE table of everything the art stage writes into the asset tree. Nothing is written that is
// not listed here, and the tests compare it with the paths the game reads.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image.hpp"

namespace assetgen {

enum class output_kind {
  scene,          // scenes/<name>.json + .atlas + pages, from art/scenes/<name>.svg + .rig.json
  story_page,     // scenarios/<story>/<story>_<page>.json, from art/scenarios/<story>/...
  story_preview,  // previews/preview_<story>.json, composed from the story's pages
  scene_preview,  // previews/spr_preview_<scene>.png, rendered from the scene
  pixter,         // pixters/cvetik_<type>.png (outline) or _col.png, from art/pixters/cvetik_<type>.svg
  picture,        // an interface picture or built-in sprite drawn by the tool
};

struct output_entry {
  std::string path;    // relative to the asset tree; multi-frame sprites: "<dir>/<name>_<i>.png"
  output_kind kind;
  std::string source;  // art source relative to the repository ("" for drawn pictures)
  int frames = 1;      // built-in sprites with several frames
  double origin_x = -1, origin_y = -1;  // built-in sprites: origin in pixels (-1 = centre)
  std::function<rgba_image(int frame)> draw;  // drawn pictures
  // Built-in sprites drawn from an art source (source set): every frame at once, "" or why not.
  std::function<std::string(const std::filesystem::path& source, std::vector<rgba_image>& frames)> draw_from;
};

const std::vector<output_entry>& output_table();

// Every file the table promises (frames expanded; skeletons with their .atlas).
std::vector<std::string> expanded_paths(const output_entry& e);

// Where a built-in sprite's frame goes.
std::string frame_path(const std::string& name, int frames, int i);

}  // namespace assetgen
