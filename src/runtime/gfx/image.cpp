/*
 * Moves RGBA pictures between PNG bytes, disk and memory, and cuts or shrinks them. Loading runs
 * from a size-limited file read to a fast decoder, with libpng as the fallback; saving encodes the
 * whole PNG in memory before it touches the file. Failures come back as false with a reason in
 * error, and the outer functions put the path in front of it. Shrinking first works out how much
 * each input column and row adds to an output cell, then sums one row at a time.
 */
#include "runtime/gfx/image.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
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
    // libpng checks this field when reading begins, so it has to be set after the zeroing and
    // before the first call.
    image.version = PNG_IMAGE_VERSION;
  }
  ~png_reader() { png_image_free(&image); }
};

}  // namespace

// The colour is packed with red in the low byte: 0x0000FF gives the bytes 255, 0, 0. A width or
// height of zero or less gives an empty image with no pixels.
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

// The picture is built in a local image and moved to out at the very end, so each failure return
// leaves out empty.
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
  // Checked on the header alone, before the pixel buffer is allocated, so a tiny file that claims
  // a huge size costs no memory. The product is taken in 64 bits so that it cannot wrap round and
  // pass the test.
  if (r.image.width == 0 || r.image.height == 0 || r.image.width > max_side ||
      r.image.height > max_side ||
      std::uint64_t(r.image.width) * r.image.height > max_pixels) {
    error = "PNG size out of range";
    return false;
  }
  // Set between the two read calls: it tells libpng what to convert to, and PNG_IMAGE_SIZE below
  // depends on it.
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
  // The fast path gives no reason when it declines, so the error text comes from here.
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

// Refuses an image whose pixel count does not match its width and height, since libpng would read
// past the end of a short buffer. On failure bytes is left empty.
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
  // With a null buffer libpng only reports the size needed; the second call does the writing. The
  // row stride of 0 means rows without padding.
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
  // The second call sets size to the bytes really written, so the buffer is cut to that length.
  bytes.resize(size);
  return true;
}

// A picture that fails to encode never reaches the write, so a file already at path stays as it
// was.
bool save_png(const std::string& path, const rgba_image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return encode_png(image, bytes, error) && write_png_file(path, bytes, error);
}

bool write_png_file(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // The caller's folder must exist: a mistyped screenshot path fails instead of making folders.
  if (!atomic_write(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error,
                    atomic_file::folder::must_exist)) {
    error = "cannot replace " + path + ": " + error;
    return false;
  }
  return true;
}

// Starts from an all-zero image and copies just the pixels that lie inside the source. With x = -2
// and w = 4, output columns 0 and 1 stay zero and columns 2 and 3 take source columns 0 and 1.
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

namespace {

// For each output cell along one axis: the input cells it covers and how much of each.
struct span_weights {
  std::vector<int> first, count;
  // The weights of all cells lie end to end with no offset per cell, so a reader must walk the
  // cells from the first one, in order.
  std::vector<float> weight;  // count[i] weights per output cell, in order
};

// Shrinking 5 cells to 2 gives a step of 2.5: the first output cell takes inputs 0, 1, 2 with
// weights 0.4, 0.4, 0.2, and the second takes inputs 2, 3, 4 with 0.2, 0.4, 0.4. Each cell's
// weights add up to 1, apart from rounding.
span_weights area_spans(int from, int to) {
  span_weights s;
  s.first.resize(static_cast<std::size_t>(to));
  s.count.resize(static_cast<std::size_t>(to));
  const double step = double(from) / double(to);
  for (int i = 0; i < to; ++i) {
    // Rounding could push the last edge just past the input; the limits here and on hi keep the
    // span from naming a cell that does not exist.
    const double a = i * step, b = std::min<double>(from, (i + 1) * step);
    const int lo = static_cast<int>(std::floor(a));
    const int hi = std::min(from, static_cast<int>(std::ceil(b)));
    s.first[static_cast<std::size_t>(i)] = lo;
    s.count[static_cast<std::size_t>(i)] = hi - lo;
    for (int k = lo; k < hi; ++k) {
      const double cover = std::min<double>(b, k + 1) - std::max<double>(a, k);
      s.weight.push_back(static_cast<float>(cover / step));
    }
  }
  return s;
}

}  // namespace

rgba_image downscale(const rgba_image& image, int width, int height) {
  // A size larger than the image is cut to the image's own. The inner max keeps the clamp range
  // valid for an empty image, which then yields a zero-filled picture of at least 1 x 1.
  width = std::clamp(width, 1, std::max(1, image.width));
  height = std::clamp(height, 1, std::max(1, image.height));
  if (image.empty()) return make_image(width, height);
  if (width == image.width && height == image.height) return image;
  const span_weights xs = area_spans(image.width, width), ys = area_spans(image.height, height);
  // Per output cell: premultiplied colour, alpha, and the plain colour for a cell with no
  // alpha at all (a clear area keeps its bled colour). One input row at a time.
  constexpr int sums = 7;
  const std::size_t row_len = static_cast<std::size_t>(width) * sums;
  std::vector<float> across(row_len), acc(row_len);
  // Shrinks input row y sideways into across, overwriting what was there. The weight index starts
  // at 0 on each call because all rows share the same column weights.
  auto reduce_row = [&](int y) {
    float* out = across.data();
    std::size_t w = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i, out += sums) {
      std::fill(out, out + sums, 0.0f);
      const std::uint8_t* p = image.at(xs.first[i], y);
      for (int k = 0; k < xs.count[i]; ++k, p += 4) {
        const float f = xs.weight[w++], a = f * p[3];
        out[0] += a * p[0];
        out[1] += a * p[1];
        out[2] += a * p[2];
        out[3] += a;
        out[4] += f * p[0];
        out[5] += f * p[1];
        out[6] += f * p[2];
      }
    }
  };
  // Rounds to nearest, and clamps first because a sum just outside 0 to 255 would wrap in the
  // cast.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  rgba_image result = make_image(width, height);
  // Runs on through all output rows, in step with the order in which area_spans stored the
  // weights.
  std::size_t w = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(height); ++j) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int k = 0; k < ys.count[j]; ++k) {
      const float f = ys.weight[w++];
      // An input row that straddles two output rows is reduced again for the second one, with that
      // row's own weight.
      reduce_row(ys.first[j] + k);
      for (std::size_t n = 0; n < row_len; ++n) acc[n] += f * across[n];
    }
    for (int i = 0; i < width; ++i) {
      const float* a = acc.data() + static_cast<std::size_t>(i) * sums;
      std::uint8_t* o = result.at(i, static_cast<int>(j));
      // Dividing by the summed alpha undoes the weighting, and the threshold keeps that divisor
      // away from zero. Averaging an opaque red pixel with a clear green one gives 32512.5 / 127.5
      // = 255 red, 0 green and alpha 128; a plain average would have mixed in green.
      const bool shows = a[3] > 0.5f;
      for (int c = 0; c < 3; ++c) o[c] = byte(shows ? a[c] / a[3] : a[4 + c]);
      o[3] = byte(a[3]);
    }
  }
  return result;
}

}  // namespace px::gfx
