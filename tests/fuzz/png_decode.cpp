// The fast PNG path must never crash, and whatever it accepts libpng must accept with the
// very same pixels: otherwise a damaged or unusual file would look different (or load where
// it used to be refused) because of which decoder read it.
//
// Random bytes rarely get past the chunk CRCs, so the first byte also picks a mode: the input
// as a whole file, or wrapped into a valid file of a small size as its zlib stream, or as its
// filtered rows (compressed here), which reaches the unfiltering directly.
#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/gfx/png_decode.hpp"

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}

void add_chunk(std::vector<std::uint8_t>& png, const char* name, const std::uint8_t* body,
               std::size_t n) {
  put32(png, std::uint32_t(n));
  const std::size_t start = png.size();
  png.insert(png.end(), name, name + 4);
  png.insert(png.end(), body, body + n);
  put32(png, libdeflate_crc32(0, png.data() + start, n + 4));
}

std::vector<std::uint8_t> wrap(std::uint32_t w, std::uint32_t h, const std::uint8_t* z,
                               std::size_t n) {
  std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  add_chunk(png, "IHDR", ihdr.data(), ihdr.size());
  add_chunk(png, "IDAT", z, n);
  add_chunk(png, "IEND", nullptr, 0);
  return png;
}

void check(const std::uint8_t* data, std::size_t size) {
  px::gfx::rgba_image fast;
  if (!px::gfx::png_detail::decode_fast(data, size, fast)) {
    if (!fast.empty()) std::abort();
    return;
  }
  px::gfx::rgba_image ref;
  std::string error;
  if (!px::gfx::png_detail::decode_libpng(data, size, ref, error)) std::abort();
  if (fast.width != ref.width || fast.height != ref.height || fast.pixels != ref.pixels)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int mode = data[0] % 3;
  if (mode == 0) {
    check(data + 1, size - 1);
    return 0;
  }
  const std::uint32_t w = 1 + data[1] % 64, h = 1 + data[2] % 64;
  const std::uint8_t* rest = data + 3;
  const std::size_t n = size - 3;
  if (mode == 1) {
    const auto png = wrap(w, h, rest, n);
    check(png.data(), png.size());
    return 0;
  }
  // Filtered rows: the input repeated to the exact size the picture needs.
  std::vector<std::uint8_t> raw(std::size_t(h) * (w * 4 + 1));
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = n ? rest[i % n] : 0;
  for (std::size_t y = 0; y < h; ++y) raw[y * (w * 4 + 1)] %= 5;
  libdeflate_compressor* c = libdeflate_alloc_compressor(1);
  if (!c) return 0;
  std::vector<std::uint8_t> z(libdeflate_zlib_compress_bound(c, raw.size()));
  z.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), z.data(), z.size()));
  libdeflate_free_compressor(c);
  const auto png = wrap(w, h, z.data(), z.size());
  check(png.data(), png.size());
  return 0;
}
