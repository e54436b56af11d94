#pragma once
// A traced picture written as the game plays it: a skeleton whose "slot<N>" slots are the
// regions (the region map, cut into one white mask per region and packed into the atlas), a
// "lines" slot on top (the line layer), sparkles for the celebration, the "start" bounce and
// the "idle" sway; and the menu's thumbnail. Every file goes through the one atomic write,
// the description last, so a folder without it is unfinished.
#include <filesystem>
#include <string>

#include "game/lineart/line_art.hpp"

namespace px::lineart {

inline constexpr const char* skeleton_file = "picture.json";
inline constexpr const char* thumbnail_file = "thumb.png";
inline constexpr const char* description_file = "picture.info";

// The canvas of every colourable picture and the thumbnail the menu shows.
inline constexpr int canvas_w = 960, canvas_h = 544;
inline constexpr int thumb_w = 641, thumb_h = 360;
inline constexpr double thumb_scale = 0.745;

// `source` is the file's own name, kept for the parents' notices only.
bool write_picture(const traced& t, const std::string& source, const std::filesystem::path& dir,
                   std::string& why);

}  // namespace px::lineart
