#pragma once
// Turning SVG sources into skeleton models and flat pictures.
#include <filesystem>
#include <string>

#include "skeleton_model.hpp"

namespace assetgen {

// The skeleton of one picture: art/<...>/<name>.svg with <name>.rig.json beside it.
// hidden_pixter: slots named "cvetik" and the "bbox" live in skin "cvetik" only (catalogue scenes).
std::string model_from_svg(const std::filesystem::path& svg_file, skeleton_model& m);

// The story's preview: every page shrunk to 640 x 360, page p shown by "idle_<p>", page 0 by "menu_idle".
std::string model_for_story_preview(const std::filesystem::path& story_dir, const std::string& story, int pages,
                                    skeleton_model& m);

// A scene as the menu shows it before it is coloured: 641 x 360, scale 0.745, on white.
std::string scene_preview(const std::filesystem::path& svg_file, rgba_image& out);

// Outline ("line") or colour layer ("col") of a pixter design, whole canvas.
std::string pixter_layer(const std::filesystem::path& svg_file, const std::string& group, rgba_image& out);

// Slots the game hides until the pixter is in play, and the tap zone.
bool is_hidden_pixter_slot(const std::string& slot);
bool is_region_slot(const std::string& slot);

std::filesystem::path rig_path(const std::filesystem::path& svg_file);

}  // namespace assetgen
