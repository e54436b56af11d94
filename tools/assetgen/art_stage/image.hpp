#pragma once
// RGBA pictures (straight alpha, top row first) and their deterministic PNG encoding.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> px;  // width * height * 4, R G B A

  rgba_image() = default;
  rgba_image(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Copies src into this picture with its top-left corner at (x, y); no blending.
  void blit(const rgba_image& src, int x, int y);
};

// Cairo surfaces hold premultiplied native-endian ARGB; this undoes both.
rgba_image from_cairo(cairo_surface_t* s);
// Back into a Cairo surface (for drawing one picture into another). Caller owns the result.
cairo_surface_t* to_cairo(const rgba_image& img);

// Same pixels always give the same bytes: fixed compression, no time or text chunks.
bool write_png(const std::filesystem::path& path, const rgba_image& img);
bool read_png(const std::filesystem::path& path, rgba_image& out);

// Writes text to path through a temporary file, only when the content differs.
bool write_text_file(const std::filesystem::path& path, const std::string& text);

// Owning wrappers so every early return frees what it made.
struct cairo_surface_ptr {
  cairo_surface_t* s = nullptr;
  explicit cairo_surface_ptr(cairo_surface_t* v) : s(v) {}
  ~cairo_surface_ptr() { if (s) cairo_surface_destroy(s); }
  cairo_surface_ptr(const cairo_surface_ptr&) = delete;
  cairo_surface_ptr& operator=(const cairo_surface_ptr&) = delete;
};
struct cairo_ptr {
  cairo_t* c = nullptr;
  explicit cairo_ptr(cairo_surface_t* s) : c(cairo_create(s)) {}
  ~cairo_ptr() { if (c) cairo_destroy(c); }
  cairo_ptr(const cairo_ptr&) = delete;
  cairo_ptr& operator=(const cairo_ptr&) = delete;
};

}  // namespace assetgen
