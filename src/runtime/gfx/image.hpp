#pragma once
// RGBA pictures in memory and their PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace px::gfx {

// Eight bits per channel, red first, top row first, no padding between rows.
struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) * 4;
  }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) * 4;
  }
};

rgba_image make_image(int width, int height, std::uint32_t colour = 0, std::uint8_t alpha = 0);

// Any PNG (palette, grey, 16-bit, with or without alpha) becomes RGBA8. False with a reason
// on a missing, truncated or corrupt file; out is left empty then.
bool load_png(const std::string& path, rgba_image& out, std::string& error);
bool decode_png(const std::uint8_t* data, std::size_t size, rgba_image& out, std::string& error);

// The PNG file's bytes.
bool encode_png(const rgba_image& image, std::vector<std::uint8_t>& bytes, std::string& error);
// Writes atomically (temporary file in the same folder, then rename).
bool save_png(const std::string& path, const rgba_image& image, std::string& error);
// Writes encoded PNG bytes to path atomically; the folder must exist.
bool write_png_file(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

// The rectangle (x, y, w, h) of an image; parts outside read as zero bytes.
rgba_image crop(const rgba_image& image, int x, int y, int w, int h);

// The image made smaller (width x height, each no larger than the image's), every output pixel
// the average of the area it covers, weighted by alpha so that no colour of a clear pixel
// bleeds into a shown one.
rgba_image downscale(const rgba_image& image, int width, int height);

}  // namespace px::gfx
