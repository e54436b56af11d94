#pragma once
// Loading a skeleton from disk: "<name>.json", its atlas "<name>.atlas" and the atlas's PNG
// pages. Every failure is returned as a value (file, reason); nothing here throws or crashes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/skeleton/skeleton_data.hpp"

namespace px::skel {

// A decoded atlas page, straight RGBA, top row first; handed to the renderer once.
using page_image = gfx::rgba_image;

struct loaded_skeleton {
  std::shared_ptr<const skeleton_data> data;
  std::vector<page_image> pages;  // same order as data->pages
};

// The atlas of a skeleton file: the same path with ".atlas" in place of ".json".
std::filesystem::path atlas_path_for(const std::filesystem::path& json_path);

load_result<loaded_skeleton> load_skeleton(const std::filesystem::path& json_path);

// Gives each mostly transparent region attachment the cells it is drawn as (see
// attachment_data::cells): the transparent rest costs a software rasteriser as much as the
// picture.
void cut_transparent_cells(skeleton_data& data, const std::vector<page_image>& pages);

// Decodes a PNG file to straight RGBA.
load_result<page_image> read_png_rgba(const std::filesystem::path& file);

}  // namespace px::skel
