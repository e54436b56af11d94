#pragma once
// Small value types shared by the renderer's users.
#include <array>
#include <cstdint>

namespace px::gfx {

// Colour integers: red in the low byte, green in the middle, blue in the top byte.
constexpr std::uint32_t make_colour(int r, int g, int b) {
  return static_cast<std::uint32_t>(r & 255) | (static_cast<std::uint32_t>(g & 255) << 8) |
         (static_cast<std::uint32_t>(b & 255) << 16);
}
constexpr int colour_red(std::uint32_t c) { return static_cast<int>(c & 255u); }
constexpr int colour_green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255u); }
constexpr int colour_blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255u); }
inline constexpr std::uint32_t c_white = 0xFFFFFF;
inline constexpr std::uint32_t c_black = 0x000000;

inline constexpr int no_sprite = -1;
inline constexpr int no_surface = -1;
inline constexpr int no_shader = -1;

enum class blend_mode {
  normal,          // colour by source alpha; alpha: source + destination x (1 - source alpha)
  off,             // no blending: the source replaces the destination, alpha included
  separate_alpha,  // colour by source alpha; alpha = src a x src a + dst a x dst a
  add,             // colour + source x source alpha; alpha kept
};

// One corner of a textured triangle (meshes, skeletons). Positions in the current
// drawing space (layout units on the game image); u, v in 0..1 over the sprite frame,
// (0, 0) its top-left corner. colour is a colour integer; alpha 0..1. Colour and alpha
// reach the shader as bytes / 255, so a tint of red N arrives as exactly N / 255. data reaches
// the vertex shader unchanged as a_data0..a_data2 (four floats each) for shaders that read it:
// what differs per vertex belongs there rather than in a uniform, since a frame then redraws
// only the triangles whose data changed.
inline constexpr int mesh_vertex_data = 12;
struct mesh_vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  std::uint32_t colour = c_white;
  float alpha = 1;
  std::array<float, mesh_vertex_data> data{};
};

struct rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// The camera's rectangle of layout units, shown on the view port of port_w x port_h pixels.
struct view_rect {
  double x = 0, y = 0, w = 1024, h = 575;
};

}  // namespace px::gfx
