#pragma once
// Parsed skeleton files: everything here is immutable once loaded and shared by every
// instance that shows the same picture. Per-instance state lives in skeleton_pose and
// animation_state. The file format is described in docs/skeleton-format.md.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/skeleton/atlas.hpp"

namespace px::skel {

// Straight (not premultiplied) 8-bit colour; kept as bytes so a tint set by the game reaches
// the shader exactly.
struct colour8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const colour8&, const colour8&) = default;
};

// The game's colour integer: red in the low byte, then green, then blue.
inline std::uint32_t colour_integer(colour8 c) {
  return std::uint32_t(c.r) | (std::uint32_t(c.g) << 8) | (std::uint32_t(c.b) << 16);
}
inline colour8 from_colour_integer(std::uint32_t v, std::uint8_t alpha = 255) {
  return {std::uint8_t(v & 0xff), std::uint8_t((v >> 8) & 0xff), std::uint8_t((v >> 16) & 0xff),
          alpha};
}

struct bone_data {
  std::string name;
  int parent = -1;
  float length = 0, x = 0, y = 0, rotation = 0;
  float scale_x = 1, scale_y = 1, shear_x = 0, shear_y = 0;
};

struct slot_data {
  std::string name;
  int bone = 0;
  colour8 colour;
  int attachment_name = -1;  // interned name of the setup attachment; -1 none
};

enum class attachment_type : std::uint8_t { region, mesh, bounding_box };

// Vertex positions of a mesh or bounding box. Unweighted: x, y pairs in the slot's bone space.
// Weighted: per vertex a count k in `bones`, then k bone indices; `values` holds x, y, weight
// for each of those bone entries in the same order.
struct vertex_data {
  int count = 0;
  bool weighted = false;
  std::vector<int> bones;
  std::vector<float> values;
};

struct attachment_data {
  attachment_type type = attachment_type::region;
  std::string name;
  std::string path;
  colour8 colour;
  int page = -1;  // atlas page drawn from (region, mesh)

  // Region: the four corners bottom-left, top-left, top-right, bottom-right in bone space,
  // and their texture coordinates in the page.
  std::array<float, 8> corners{};
  std::array<float, 8> corner_uvs{};
  // Region, when most of its picture is transparent: it is drawn as these cells of a grid of
  // cols x rows over the quad (column, row pairs; row 0 at the bottom-left corner's edge),
  // those whose texels (with one around, for filtering) are not all transparent. Empty: the
  // whole quad.
  int cols = 0, rows = 0;
  std::vector<std::uint16_t> cells;

  // Mesh and bounding box.
  vertex_data vertices;
  std::vector<float> uvs;  // mesh: page texture coordinates, 2 per vertex
  std::vector<std::uint16_t> triangles;
};

struct skin_data {
  std::string name;
  // One map per slot: interned attachment name -> index into skeleton_data::attachments.
  std::vector<std::unordered_map<int, int>> by_slot;
};

enum class curve_type : std::uint8_t { linear, stepped, bezier };

struct curve {
  curve_type type = curve_type::linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
};

enum class bone_property : std::uint8_t { rotate, translate, scale, shear };

// Keys of one timeline; `values` holds `width` numbers per key.
struct keyed_values {
  std::vector<float> times;
  std::vector<float> values;
  std::vector<curve> curves;
  int width = 1;
};

struct bone_timeline {
  int bone = 0;
  bone_property property = bone_property::rotate;
  keyed_values keys;
};

struct colour_timeline {
  int slot = 0;
  keyed_values keys;  // width 4: r, g, b, a in 0..1
};

struct attachment_timeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<int> names;  // interned names, -1 = no attachment
};

struct event_data {
  std::string name;
  int int_value = 0;
  float float_value = 0;
  std::string string_value;
};

struct event_key {
  float time = 0;
  int event = 0;
  int int_value = 0;
  float float_value = 0;
  std::string string_value;
};

struct draw_order_key {
  float time = 0;
  std::vector<int> order;  // slot indices back to front; empty = setup order
};

struct animation_data {
  std::string name;
  float duration = 0;
  std::vector<bone_timeline> bones;
  std::vector<colour_timeline> colours;
  std::vector<attachment_timeline> attachments;
  std::vector<event_key> events;  // in time order
  std::vector<draw_order_key> draw_order;
};

struct skeleton_data {
  std::string hash, version;
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<bone_data> bones;
  std::vector<slot_data> slots;
  std::vector<std::string> attachment_names;  // interned names
  std::vector<attachment_data> attachments;
  std::vector<skin_data> skins;  // skins[0] is "default" (possibly empty)
  std::vector<event_data> events;
  std::vector<animation_data> animations;
  std::vector<atlas_page> pages;  // from the atlas, with their sizes

  int find_bone(std::string_view name) const;
  int find_slot(std::string_view name) const;
  int find_skin(std::string_view name) const;
  int find_animation(std::string_view name) const;
  int find_attachment_name(std::string_view name) const;
  // The attachment a slot shows for an interned name: in `skin` first, then "default".
  int resolve_attachment(int skin, int slot, int name) const;
};

}  // namespace px::skel
