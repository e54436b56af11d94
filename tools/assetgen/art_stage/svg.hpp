#pragma once
// An SVG art source: its canvas, its top-level groups (one slot each) and their renderings.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image.hpp"

namespace assetgen {

struct rect_d {
  double x = 0, y = 0, w = 0, h = 0;
};

// One rendered group: the picture and where its top-left pixel sits on the scaled canvas.
struct group_render {
  rgba_image image;
  int left = 0, top = 0;
  bool empty() const { return image.width == 0; }
};

class svg_picture {
 public:
  svg_picture();
  ~svg_picture();
  svg_picture(svg_picture&&) noexcept;
  svg_picture& operator=(svg_picture&&) noexcept;

  // Parses the file; on failure returns false and leaves a reason in error().
  bool load(const std::filesystem::path& file);
  bool load_text(const std::string& svg_text);
  const std::string& error() const { return error_; }

  double width() const { return width_; }
  double height() const { return height_; }
  // Ids of the top-level <g> elements, in document order (back to front).
  const std::vector<std::string>& groups() const { return groups_; }

  // The group alone, at scale, cropped to its ink with pad transparent pixels around it.
  group_render render_group(const std::string& id, double scale, int pad) const;
  // The group's outline box without stroke, in canvas pixels; nullopt when it has none.
  std::optional<rect_d> logical_box(const std::string& id) const;
  // The listed groups drawn in document order onto one canvas-sized picture at scale.
  void draw_groups(cairo_t* cr, const std::vector<std::string>& ids, double scale) const;

 private:
  struct impl;
  std::unique_ptr<impl> p_;
  double width_ = 0, height_ = 0;
  std::vector<std::string> groups_;
  std::string error_;
};

// FNV-1a, for change stamps (not security).
std::uint64_t hash_bytes(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull);
std::string read_whole(const std::filesystem::path& p, bool* ok = nullptr);

}  // namespace assetgen

namespace assetgen {
// Renders a whole SVG document (its own width × height) at scale; empty picture on failure.
rgba_image render_svg_text(const std::string& text, double scale = 1.0);
}  // namespace assetgen
