/*
 * Converts pixels between the tool's RGBA images, cairo surfaces and PNG files, and writes text
 * files. An rgba_image holds plain colour with separate alpha, while cairo wants colour already
 * multiplied by alpha, so from_cairo and to_cairo translate between the two. Both writers hand
 * complete contents to px::atomic_write and print its error before returning false; read_png
 * reports failure only through its result.
 */
#include "image.hpp"

#include "runtime/platform/atomic_file.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assetgen {
namespace fs = std::filesystem;

// Replaces pixels, alpha included, without blending. Parts outside the target are skipped: with x
// = -2, source column 2 lands in column 0.
void rgba_image::blit(const rgba_image& src, int x, int y) {
  for (int row = 0; row < src.height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height) continue;
    for (int col = 0; col < src.width; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= width) continue;
      std::memcpy(at(tx, ty), src.at(col, row), 4);
    }
  }
}

// Expects an ARGB32 image surface, which is only read and stays with the caller. The flush
// finishes pending drawing before the pixels are read.
rgba_image from_cairo(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s);
  int h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  rgba_image img(w, h);
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, in bytes, because cairo may pad them beyond 4 * w.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = row[x];
      std::uint32_t a = v >> 24;
      std::uint8_t* o = img.at(x, y);
      // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
      // division by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives 16384 / 128 = 128. The cap
      // handles colour values larger than alpha.
      auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
      o[0] = un((v >> 16) & 0xff);
      o[1] = un((v >> 8) & 0xff);
      o[2] = un(v & 0xff);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* to_cairo(const rgba_image& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.at(x, y);
      std::uint32_t a = p[3];
      // Low alpha loses colour detail: 200 at alpha 1 is stored as 1 and comes back from
      // from_cairo as 255.
      auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  // Tells cairo that the pixels were changed directly, so it drops anything it cached.
  cairo_surface_mark_dirty(s);
  return s;
}

namespace {
struct file_closer {
  FILE* f;
  ~file_closer() { if (f) std::fclose(f); }
};
}  // namespace

// The PNG is encoded in memory first, so a failed encoding leaves an existing file untouched.
bool write_png(const fs::path& path, const rgba_image& img) {
  std::string bytes;
  {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    // libpng reports errors by jumping back here, so a failure in the calls below ends in this
    // branch.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_compression_level(png, 6);
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y) png_write_row(png, const_cast<png_bytep>(img.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
  }
  std::string error;
  if (px::atomic_write(path, bytes, error)) return true;
  std::fprintf(stderr, "assetgen: %s\n", error.c_str());
  return false;
}

bool read_png(const fs::path& path, rgba_image& out) {
  png_image im;
  std::memset(&im, 0, sizeof im);
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, path.c_str())) return false;
  im.format = PNG_FORMAT_RGBA;
  // From here on out is replaced, even if decoding then fails; a file that cannot be opened leaves
  // it as it was.
  out = rgba_image(static_cast<int>(im.width), static_cast<int>(im.height));
  if (!png_image_finish_read(&im, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&im);
    return false;
  }
  return true;
}

bool write_text_file(const fs::path& path, const std::string& text) {
  {
    // An unchanged file is not rewritten and keeps its modification time. The block closes the
    // stream before the file is replaced.
    std::ifstream old(path, std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text) return true;
  }
  std::string error;
  if (px::atomic_write(path, text, error)) return true;
  std::fprintf(stderr, "assetgen: %s\n", error.c_str());
  return false;
}

}  // namespace assetgen
