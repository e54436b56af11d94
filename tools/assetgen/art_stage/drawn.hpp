#pragma once
// Interface pictures and built-in sprites that the tool draws itself (as SVG text rendered by
// librsvg, or text set with Pango), in one house style: bright, round, thick soft outlines.
#include <string>

#include "image.hpp"

namespace assetgen::drawn {

// House colours.
inline constexpr const char* ink = "#2b2d42";
inline constexpr const char* orange = "#ff9f1c";
inline constexpr const char* green = "#5bc236";
inline constexpr const char* blue = "#3fa9f5";
inline constexpr const char* pink = "#ff6fa8";
inline constexpr const char* purple = "#9b6bff";
inline constexpr const char* yellow = "#ffd23f";
inline constexpr const char* red = "#f2545b";
inline constexpr const char* sky = "#bfe8ff";
inline constexpr const char* cream = "#fff8e7";

std::string doc(int w, int h, const std::string& body);
// A round button of diameter size with an icon drawn in a 100 × 100 box centred on it.
std::string round_button(int size, const std::string& fill, const std::string& icon);
std::string icon(const std::string& name);  // white icon shapes, -50..50 box
// A rounded panel with a soft shadow.
std::string panel(int w, int h, int radius, const std::string& fill, const std::string& edge, int edge_w);

rgba_image svg(const std::string& text);
// Text in the game's rounded font, own colour, shrunk to fit max_w; outline 0 for none.
rgba_image text(const std::string& s, int px, const std::string& colour, int max_w, int outline,
                const std::string& outline_colour, int box_w = 0, int box_h = 0);

}  // namespace assetgen::drawn
