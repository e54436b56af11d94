/*
 * Reduces a picture to a mask of its alpha bytes and one box around what shows, then uses that
 * mask to colour transparent pixels along visible edges. alpha_and_bbox runs first, because
 * bleed_edges needs its mask and does nothing if the mask's size does not match the picture. Frame
 * borders hold throughout: neither the box nor the bleed lets one frame's pixels act as neighbours
 * of another's. The bleed reads colours only from visible pixels and writes only to transparent
 * ones, so working in place cannot feed its own results back in.
 */
#include "runtime/gfx/sprite_pixels.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace px::gfx {
namespace {

// Atlas pages are millions of pixels, most of them empty: these passes look at eight mask
// bytes at a time and only stop where something shows.
std::uint64_t load8(const std::uint8_t* p) {
  // memcpy allows any address, aligned or not. Byte order does not matter, since the words are
  // only combined with OR, stored back or tested for zero bytes.
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

void store8(std::uint8_t* p, std::uint64_t w) { std::memcpy(p, &w, sizeof w); }

// True when one of the eight bytes is zero.
bool has_zero_byte(std::uint64_t w) {
  // Taking 1 from a zero byte gives 0xFF, whose top bit survives both masks. A byte of 0x80 gives
  // 0x7F and drops out. A borrow can mark a wrong byte only above a real zero, so the yes or no is
  // exact.
  return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

int first_nonzero(const std::uint8_t* p, int n) {
  int i = 0;
  while (i + 8 <= n && load8(p + i) == 0) i += 8;
  // Finds the byte inside the word that stopped the loop above, and covers a tail shorter than
  // eight. With n = 20 and the first hit at 13, i steps to 8, stops, and counts up to 13.
  for (; i < n; ++i) {
    if (p[i]) return i;
  }
  return -1;
}

int last_nonzero(const std::uint8_t* p, int n) {
  int i = n;
  while (i >= 8 && load8(p + i - 8) == 0) i -= 8;
  // Here i is one past the part still to search, hence the decrement first. With n = 20 and the
  // last hit at 9, the word at 12 is skipped, the word at 4 stops the loop, and the search runs
  // from 11 down to 9.
  for (--i; i >= 0; --i) {
    if (p[i]) return i;
  }
  return -1;
}

// Non-zero where the pixel or one of its left and right neighbours in the same frame shows.
void spread_row(const std::uint8_t* a, int width, int frame_w, std::uint8_t* out) {
  if (frame_w == 1 || width == 1) {
    std::memcpy(out, a, static_cast<std::size_t>(width));
    return;
  }
  out[0] = a[0] | a[1];
  int x = 1;
  // The load at x + 1 reads as far as a[x + 8], which is why the condition asks for x + 9 and not
  // x + 8.
  for (; x + 9 <= width; x += 8) store8(out + x, load8(a + x - 1) | load8(a + x) | load8(a + x + 1));
  for (; x < width - 1; ++x) out[x] = a[x - 1] | a[x] | a[x + 1];
  out[width - 1] = a[width - 2] | a[width - 1];
  // Neighbours across a frame's side belong to another frame.
  for (int fx0 = frame_w; fx0 < width; fx0 += frame_w) {
    // Redoes the two columns at each side: with frames 4 wide, column 3 looks only at 2 and column
    // 4 only at 5. Frames are at least 2 wide here, so fx0 - 2 stays inside its frame.
    out[fx0 - 1] = a[fx0 - 1] | a[fx0 - 2];
    out[fx0] = std::uint8_t(a[fx0] | (fx0 + 1 < width ? a[fx0 + 1] : 0));
  }
}

}  // namespace

sprite_pixels alpha_and_bbox(const rgba_image& image, int frame_w, int frame_h) {
  sprite_pixels out;
  if (image.empty() || frame_w <= 0 || frame_h <= 0) return out;
  const int w = image.width, h = image.height;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  out.alpha.resize(n);
  // Alpha is the fourth byte in memory, which is the top byte of the loaded word on little-endian
  // machines and the lowest on big-endian ones.
  constexpr int alpha_shift = std::endian::native == std::endian::little ? 24 : 0;
  const std::uint8_t* src = image.pixels.data();
  std::uint8_t* a = out.alpha.data();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t v;
    std::memcpy(&v, src + i * 4, 4);
    a[i] = static_cast<std::uint8_t>(v >> alpha_shift);
  }
  // Starts inside out, so the first visible pixel sets all four sides, and a picture where nothing
  // shows fails the test at the end and keeps the default box. The right and bottom sides are
  // exclusive.
  int l = frame_w, t = frame_h, r = 0, b = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = a + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    const int fy = y % frame_h;
    for (int fx0 = 0; fx0 < w; fx0 += frame_w) {
      const int span = std::min(frame_w, w - fx0);
      const int first = first_nonzero(row + fx0, span);
      if (first < 0) continue;
      // Positions count from the frame's own left side, which lays all frames over each other:
      // columns 3 to 9 in one and 5 to 12 in another give l = 3 and r = 13.
      l = std::min(l, first);
      r = std::max(r, last_nonzero(row + fx0, span) + 1);
      t = std::min(t, fy);
      b = std::max(b, fy + 1);
    }
  }
  if (r > l && b > t) out.bbox = rect{double(l), double(t), double(r), double(b)};
  return out;
}

void bleed_edges(rgba_image& image, int frame_w, int frame_h,
                 const std::vector<std::uint8_t>& alpha) {
  const int w = image.width, h = image.height;
  if (image.empty() || frame_w <= 0 || frame_h <= 0 ||
      alpha.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    return;
  }
  const auto mask_row = [&](int y) {
    return alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
  };
  // Rolling rows of the horizontal spread: above, this one, below.
  std::vector<std::uint8_t> spread(static_cast<std::size_t>(w) * 3);
  std::uint8_t* rows[3] = {spread.data(), spread.data() + w, spread.data() + 2 * w};
  std::vector<std::uint8_t> near(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    const int fy0 = y - y % frame_h, fy1 = std::min(h, fy0 + frame_h);
    const bool has_above = y > fy0, has_below = y + 1 < fy1;
    // A frame's first row has no row above it, so the rolling rows start afresh instead of
    // carrying over the previous frame's last row.
    if (y == fy0) {
      spread_row(mask_row(y), w, frame_w, rows[1]);
    } else {
      std::rotate(rows, rows + 1, rows + 3);  // this row's spread was computed as "below"
    }
    if (has_below) spread_row(mask_row(y + 1), w, frame_w, rows[2]);
    {
      // A missing neighbour row is replaced by this row itself, which changes nothing in the OR
      // and saves a test per pixel.
      const std::uint8_t* above = has_above ? rows[0] : rows[1];
      const std::uint8_t* below = has_below ? rows[2] : rows[1];
      int x = 0;
      for (; x + 8 <= w; x += 8) {
        store8(near.data() + x, load8(rows[1] + x) | load8(above + x) | load8(below + x));
      }
      for (; x < w; ++x) near[static_cast<std::size_t>(x)] = rows[1][x] | above[x] | below[x];
    }
    const std::uint8_t* a = mask_row(y);
    for (int x0 = 0; x0 < w; x0 += 8) {
      const int x1 = std::min(w, x0 + 8);
      // Nothing shows nearby, or all eight show: no pixel here to colour.
      if (x1 - x0 == 8 && (load8(near.data() + x0) == 0 || !has_zero_byte(load8(a + x0)))) {
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        if (a[x] != 0 || near[static_cast<std::size_t>(x)] == 0) continue;
        const int fx0 = x - x % frame_w, fx1 = std::min(w, fx0 + frame_w);
        int sum[3] = {0, 0, 0}, count = 0;
        // Clamping to the frame keeps colours from a neighbouring frame out of the mean.
        for (int ny = std::max(fy0, y - 1); ny <= std::min(fy1 - 1, y + 1); ++ny) {
          const std::uint8_t* m = mask_row(ny);
          for (int nx = std::max(fx0, x - 1); nx <= std::min(fx1 - 1, x + 1); ++nx) {
            if (m[nx] == 0) continue;
            const std::uint8_t* q = image.at(nx, ny);
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
            ++count;
          }
        }
        if (count == 0) continue;
        std::uint8_t* p = image.at(x, y);
        // Adding half the count rounds to nearest: a sum of 500 over 3 pixels gives 501 / 3 = 167.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
      }
    }
  }
}

}  // namespace px::gfx
