#pragma once
// The two PNG decoders behind decode_png: a fast one for the 8-bit RGBA pictures the game and
// its asset tool write, and libpng's simplified reader for everything else. Internal to gfx;
// exposed so that tests can tell which one decoded a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/gfx/image.hpp"

namespace px::gfx::png_detail {

// Keeps pictures of absurd size (a corrupt or hostile header) from exhausting memory; the
// game's largest pictures are atlas pages and frame strips well inside these.
constexpr std::uint32_t max_side = 16384;
constexpr std::uint64_t max_pixels = 64ull * 1024 * 1024;

// Decodes a non-interlaced 8-bit RGBA PNG whose every chunk it understands, with pixels
// byte-identical to libpng's. False (out empty) for anything else, damaged files included:
// those go to libpng, which gives the verdict.
bool decode_fast(const std::uint8_t* data, std::size_t size, rgba_image& out);

// libpng's simplified reader alone.
bool decode_libpng(const std::uint8_t* data, std::size_t size, rgba_image& out, std::string& error);

}  // namespace px::gfx::png_detail
