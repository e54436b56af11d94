#include "runtime/gfx/image.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "runtime/gfx/png_decode.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px::gfx {
namespace fs = std::filesystem;

namespace {

// libpng's simplified reader catches its own errors and reports them in image.message;
// this frees its state on every path out.
struct png_reader {
  png_image image{};
  png_reader() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~png_reader() { png_image_free(&image); }
};

}  // namespace

rgba_image make_image(int width, int height, std::uint32_t colour, std::uint8_t alpha) {
  rgba_image img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if ((colour & 0xFFFFFFu) == 0 && alpha == 0) return img;  // already all zero bytes
  for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = static_cast<std::uint8_t>(colour & 255u);
    img.pixels[i + 1] = static_cast<std::uint8_t>((colour >> 8) & 255u);
    img.pixels[i + 2] = static_cast<std::uint8_t>((colour >> 16) & 255u);
    img.pixels[i + 3] = alpha;
  }
  return img;
}

namespace png_detail {

bool decode_libpng(const std::uint8_t* data, std::size_t size, rgba_image& out,
                   std::string& error) {
  out = rgba_image{};
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  png_reader r;
  if (!png_image_begin_read_from_memory(&r.image, data, size)) {
    error = std::string("bad PNG: ") + r.image.message;
    return false;
  }
  if (r.image.width == 0 || r.image.height == 0 || r.image.width > max_side ||
      r.image.height > max_side ||
      std::uint64_t(r.image.width) * r.image.height > max_pixels) {
    error = "PNG size out of range";
    return false;
  }
  r.image.format = PNG_FORMAT_RGBA;
  rgba_image img;
  img.width = static_cast<int>(r.image.width);
  img.height = static_cast<int>(r.image.height);
  img.pixels.resize(PNG_IMAGE_SIZE(r.image));
  if (!png_image_finish_read(&r.image, nullptr, img.pixels.data(), 0, nullptr)) {
    error = std::string("bad PNG: ") + r.image.message;
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace png_detail

bool decode_png(const std::uint8_t* data, std::size_t size, rgba_image& out, std::string& error) {
  // Our own pictures (atlas pages above all) decode several times faster on the fast path;
  // whatever it does not take, damaged files included, libpng reads and judges.
  if (png_detail::decode_fast(data, size, out)) return true;
  return png_detail::decode_libpng(data, size, out, error);
}

bool load_png(const std::string& path, rgba_image& out, std::string& error) {
  out = rgba_image{};
  const auto f = read_bounded(path, read_cap::picture);
  if (!f) {
    error = "cannot read " + path + ": " + f.why;
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(f.bytes.data());
  if (!decode_png(bytes, f.bytes.size(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool encode_png(const rgba_image& image, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  if (image.empty() ||
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    error = "no picture to save";
    return false;
  }
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  pi.width = static_cast<png_uint_32>(image.width);
  pi.height = static_cast<png_uint_32>(image.height);
  pi.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&pi, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
    error = std::string("PNG encoding failed: ") + pi.message;
    png_image_free(&pi);
    return false;
  }
  bytes.resize(size);
  if (!png_image_write_to_memory(&pi, bytes.data(), &size, 0, image.pixels.data(), 0,
                                 nullptr)) {
    error = std::string("PNG encoding failed: ") + pi.message;
    png_image_free(&pi);
    bytes.clear();
    return false;
  }
  png_image_free(&pi);
  bytes.resize(size);
  return true;
}

bool save_png(const std::string& path, const rgba_image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!encode_png(image, bytes, error)) return false;

  // The caller's folder must exist: a mistyped screenshot path fails instead of making folders.
  if (!atomic_write(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error,
                    atomic_file::folder::must_exist)) {
    error = "cannot replace " + path + ": " + error;
    return false;
  }
  return true;
}

rgba_image crop(const rgba_image& image, int x, int y, int w, int h) {
  rgba_image out = make_image(w, h);
  for (int row = 0; row < h; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= image.height) continue;
    for (int col = 0; col < w; ++col) {
      const int sx = x + col;
      if (sx < 0 || sx >= image.width) continue;
      std::memcpy(out.at(col, row), image.at(sx, sy), 4);
    }
  }
  return out;
}

}  // namespace px::gfx
