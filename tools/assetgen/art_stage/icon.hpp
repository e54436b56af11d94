#pragma once
// The desktop icon, made from a pixter's art: icons/pixters.svg and icons/pixters_<N>.png.
#include <string>
#include <vector>

namespace assetgen {

// The square sizes written as PNG (the hicolor theme's usual ones).
const std::vector<int>& icon_sizes();
std::string icon_png_name(int size);

// The icon's SVG text from a pixter's SVG (its col group tinted, on a tile); empty with a
// reason when the source is not a pixter drawing.
std::string icon_svg(const std::string& pixter_svg, std::string& error);

}  // namespace assetgen
