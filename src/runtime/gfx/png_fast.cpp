// The fast PNG path: chunk walk, one libdeflate call, unfiltering in place. It only accepts
// files whose pixels libpng's simplified RGBA read would hand back unchanged; anything it is
// not sure about goes to libpng instead.
#include <libdeflate.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "runtime/gfx/png_decode.hpp"

namespace px::gfx::png_detail {
namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// libpng refuses any other chunk longer than this (its default chunk allocation limit).
constexpr u32 libpng_chunk_limit = 8000000;

u32 be32(const u8* p) {
  return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

constexpr u32 tag(const char (&s)[5]) {
  return (u32(u8(s[0])) << 24) | (u32(u8(s[1])) << 16) | (u32(u8(s[2])) << 8) | u32(u8(s[3]));
}

bool is_letter(u8 c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Ancillary chunks that leave libpng's RGBA output untouched. gAMA and cHRM only when they say
// sRGB (what libpng assumes anyway); iCCP, sBIT, tRNS, bKGD and the unknown ones go to libpng.
bool harmless_ancillary(u32 name, const u8* p, u32 len) {
  switch (name) {
    case tag("sRGB"):
      return len == 1 && p[0] <= 3;
    case tag("gAMA"):
      return len == 4 && be32(p) == 45455;
    case tag("cHRM"): {
      static constexpr u32 srgb[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
      if (len != 32) return false;
      for (int i = 0; i < 8; ++i)
        if (be32(p + 4 * i) != srgb[i]) return false;
      return true;
    }
    case tag("pHYs"):
      return len == 9;
    case tag("tIME"):
      return len == 7;
    case tag("tEXt"):
    case tag("zTXt"):
    case tag("iTXt"):
      return true;
    default:
      return false;
  }
}

// libpng's own bound on one IDAT chunk (the raw size plus deflate's worst overhead).
std::uint64_t libpng_idat_limit(u32 width, u32 height) {
  const std::uint64_t row = std::uint64_t(width) * 4 + 1;
  std::uint64_t limit = std::uint64_t(height) * row;
  const std::uint64_t factor = row > 32566 ? 32566 : row;
  limit += 6 + 5 * (limit / factor + 1);
  if (limit > 0x7fffffffu) limit = 0x7fffffffu;
  return limit < libpng_chunk_limit ? libpng_chunk_limit : limit;
}

// Bytewise arithmetic on the four channels of a pixel held in one 32-bit word.
u32 load4(const u8* p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
void store4(u8* p, u32 v) {
  std::memcpy(p, &v, 4);
}
u32 add_bytes(u32 a, u32 b) {
  return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
}
u32 avg_bytes(u32 a, u32 b) {
  return (a & b) + (((a ^ b) & 0xfefefefeu) >> 1);
}

// Sixteen bytes added lane by lane (one SSE2 or NEON instruction).
using v16 = u8 __attribute__((vector_size(16)));

// Every row function reads a row's filtered bytes at src and writes its pixels at dst, which
// lies at or before src in the same buffer: each step reads its bytes before writing, and
// never writes past what it has read, so unfiltering in place is safe.
void row_none(u8* dst, const u8* src, std::size_t n) {
  std::memmove(dst, src, n);
}

void row_sub(u8* dst, const u8* src, std::size_t n) {
#if defined(__SSE2__)
  // A vector register's bytewise add keeps the pixel-to-pixel chain one instruction long.
  __m128i left = _mm_setzero_si128();
  for (std::size_t i = 0; i < n; i += 4) {
    left = _mm_add_epi8(left, _mm_cvtsi32_si128(int(load4(src + i))));
    store4(dst + i, u32(_mm_cvtsi128_si32(left)));
  }
#else
  u32 left = 0;
  for (std::size_t i = 0; i < n; i += 4) {
    left = add_bytes(load4(src + i), left);
    store4(dst + i, left);
  }
#endif
}

void row_up(u8* dst, const u8* src, const u8* prev, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    v16 s, p;
    std::memcpy(&s, src + i, 16);
    std::memcpy(&p, prev + i, 16);
    s += p;
    std::memcpy(dst + i, &s, 16);
  }
  for (; i < n; i += 4) store4(dst + i, add_bytes(load4(src + i), load4(prev + i)));
}

void row_avg_first(u8* dst, const u8* src, std::size_t n) {
  u32 left = 0;
  for (std::size_t i = 0; i < n; i += 4) {
    left = add_bytes(load4(src + i), (left & 0xfefefefeu) >> 1);
    store4(dst + i, left);
  }
}

void row_avg(u8* dst, const u8* src, const u8* prev, std::size_t n) {
  u32 left = 0;
  for (std::size_t i = 0; i < n; i += 4) {
    left = add_bytes(load4(src + i), avg_bytes(left, load4(prev + i)));
    store4(dst + i, left);
  }
}

#if defined(__SSE2__)
// Four channels in 16-bit lanes: the predictor's sums need nine bits and a sign.
__m128i widen(const u8* p) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load4(p))), _mm_setzero_si128());
}
__m128i abs16(__m128i x) {
  return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}
__m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

void row_paeth(u8* dst, const u8* src, const u8* prev, std::size_t n) {
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  for (std::size_t i = 0; i < n; i += 4) {
    const __m128i b = widen(prev + i);
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
    const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i b_or_c = select(_mm_cmpgt_epi16(pb, pc), c, b);
    // A bytewise add wraps at 256 and leaves the lanes' zero high bytes alone.
    a = _mm_add_epi8(widen(src + i), select(not_a, b_or_c, a));
    store4(dst + i, u32(_mm_cvtsi128_si32(_mm_packus_epi16(a, a))));
    c = b;
  }
}
#else
void row_paeth(u8* dst, const u8* src, const u8* prev, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int a = i >= 4 ? dst[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    dst[i] = u8(src[i] + pred);
  }
}
#endif

// Turns height rows of (filter byte, stride bytes) into height rows of stride bytes, in place.
bool unfilter(u8* buf, std::size_t stride, std::size_t height) {
  for (std::size_t y = 0; y < height; ++y) {
    const u8* src = buf + y * (stride + 1) + 1;
    u8* dst = buf + y * stride;
    const u8* prev = y ? dst - stride : nullptr;
    switch (src[-1]) {
      case 0:
        row_none(dst, src, stride);
        break;
      case 1:
        row_sub(dst, src, stride);
        break;
      case 2:
        y ? row_up(dst, src, prev, stride) : row_none(dst, src, stride);
        break;
      case 3:
        y ? row_avg(dst, src, prev, stride) : row_avg_first(dst, src, stride);
        break;
      // Above the first row Paeth always predicts from the left, as Sub does.
      case 4:
        y ? row_paeth(dst, src, prev, stride) : row_sub(dst, src, stride);
        break;
      default:
        return false;
    }
  }
  return true;
}

// An atlas page's worth of fresh memory takes thousands of page faults when first written; on
// Linux, asking for transparent huge pages first makes that a handful. Only a hint.
void reserve_for_big_write(std::vector<u8>& buf, std::size_t n) {
  buf.reserve(n);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(buf.data());
  const std::uintptr_t begin = (start + huge - 1) & ~(huge - 1), end = (start + n) & ~(huge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

struct decompressor_deleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool decode_fast(const u8* data, std::size_t size, rgba_image& out) {
  out = rgba_image{};
  static constexpr u8 signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (!data || size < 8 || std::memcmp(data, signature, 8) != 0) return false;

  u32 width = 0, height = 0;
  std::uint64_t idat_limit = 0;
  std::vector<std::pair<const u8*, u32>> idat;
  bool idat_ended = false, have_end = false;
  for (std::size_t pos = 8; !have_end;) {
    if (size - pos < 12) return false;
    const u32 len = be32(data + pos);
    if (len > 0x7fffffffu || len > size - pos - 12) return false;
    const u8* name_bytes = data + pos + 4;
    const u8* body = name_bytes + 4;
    for (int i = 0; i < 4; ++i)
      if (!is_letter(name_bytes[i])) return false;
    if (libdeflate_crc32(0, name_bytes, std::size_t(len) + 4) != be32(body + len)) return false;
    const u32 name = be32(name_bytes);
    const bool first = pos == 8;
    pos += std::size_t(len) + 12;

    if (first != (name == tag("IHDR"))) return false;
    if (name != tag("IDAT") && !idat.empty()) idat_ended = true;
    if (name != tag("IDAT") && len > libpng_chunk_limit) return false;
    switch (name) {
      case tag("IHDR"):
        // 8-bit RGBA, deflate, standard filters, not interlaced.
        if (len != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 ||
            body[12] != 0)
          return false;
        width = be32(body);
        height = be32(body + 4);
        if (width == 0 || height == 0 || width > max_side || height > max_side ||
            std::uint64_t(width) * height > max_pixels)
          return false;
        idat_limit = libpng_idat_limit(width, height);
        break;
      case tag("IDAT"):
        if (idat_ended || len > idat_limit) return false;
        idat.emplace_back(body, len);
        break;
      case tag("IEND"):
        if (len != 0 || idat.empty()) return false;
        have_end = true;
        break;
      default:
        if (!(name_bytes[0] & 0x20)) return false;  // critical: PLTE or unknown
        if (!harmless_ancillary(name, body, len)) return false;
    }
  }

  // One IDAT (a small picture) is inflated where it lies; several are joined first.
  const u8* z = idat.front().first;
  std::size_t z_size = idat.front().second;
  std::vector<u8> joined;
  if (idat.size() > 1) {
    std::size_t total = 0;
    for (const auto& [p, n] : idat) total += n;
    joined.resize(total);
    std::size_t at = 0;
    for (const auto& [p, n] : idat) {
      if (n) std::memcpy(joined.data() + at, p, n);
      at += n;
    }
    z = joined.data();
    z_size = total;
  }

  const std::size_t stride = std::size_t(width) * 4;
  const std::size_t filtered = std::size_t(height) * (stride + 1);
  std::unique_ptr<libdeflate_decompressor, decompressor_deleter> inflater(
      libdeflate_alloc_decompressor());
  if (!inflater) return false;
  std::vector<u8> pixels;
  reserve_for_big_write(pixels, filtered);
  pixels.resize(filtered);
  std::size_t used_in = 0, produced = 0;
  if (libdeflate_zlib_decompress_ex(inflater.get(), z, z_size, pixels.data(), filtered, &used_in,
                                    &produced) != LIBDEFLATE_SUCCESS ||
      produced != filtered || used_in != z_size)
    return false;
  if (!unfilter(pixels.data(), stride, height)) return false;
  pixels.resize(stride * height);

  out.width = int(width);
  out.height = int(height);
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace px::gfx::png_detail
