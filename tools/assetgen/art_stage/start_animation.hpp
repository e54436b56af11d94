#pragma once
// The start animation: the ten pixters of their own world (the pixters scene's art) hop in one
// after another in their own colours, then the title pops up.
#include <filesystem>
#include <string>
#include <vector>

#include "image.hpp"

namespace assetgen {

inline constexpr int start_animation_w = 720, start_animation_h = 320;

// All frames, drawn from the pixters scene's SVG; "" or the reason it failed.
std::string start_animation(const std::filesystem::path& pixters_svg, int frames,
                            std::vector<rgba_image>& out);

}  // namespace assetgen
