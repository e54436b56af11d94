// PNG decoding: the fast path for 8-bit RGBA gives libpng's pixels exactly, takes our own
// files, leaves everything else (damaged files included) to libpng's verdict.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/png_decode.hpp"
#include "test_support.hpp"

namespace px::test {
namespace {

using bytes = std::vector<std::uint8_t>;
namespace png_detail = gfx::png_detail;

// The seed alone fixes the picture, as std::mt19937 gives the same sequence everywhere. With
// flat_areas, two of every three 7 by 3 cells are flat. At x = 14, y = 2 the cell sum is 2, so
// channel 3 is 80 + 180 + 2 = 262, which wraps to 6. Alpha varies like the colours.
gfx::rgba_image noise_image(int w, int h, unsigned seed, bool flat_areas) {
  gfx::rgba_image img = gfx::make_image(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.at(x, y);
      // Flat areas: a few solid bands and a gentle ramp, as painted art has.
      const bool flat = flat_areas && (x / 7 + y / 3) % 3 != 0;
      for (int c = 0; c < 4; ++c)
        p[c] = flat ? std::uint8_t((x / 7) * 40 + c * 60 + y) : std::uint8_t(rng());
    }
  return img;
}

// Defaults give a non-interlaced 8-bit RGBA file. write_png counts any colour type but RGB as four
// channels, and bit_depth must be a multiple of 8 because the sample size is bit_depth / 8.
struct write_options {
  int filters = PNG_ALL_FILTERS;
  std::size_t idat_size = 8192;  // libpng's compression buffer: one IDAT chunk each
  int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  bool interlace = false;
};

// libpng hands over the file in pieces, so each call appends. The io pointer is the vector
// write_png passed to png_set_write_fn.
void write_to_vector(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// libpng's low-level writer, as the asset tool uses it.
bytes write_png(const gfx::rgba_image& img, const write_options& o) {
  const int channels = o.colour_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
  const int sample = o.bit_depth / 8;
  std::vector<bytes> rows(std::size_t(img.height),
                          bytes(std::size_t(img.width) * std::size_t(channels * sample)));
  // A 16-bit sample gets the same byte twice, so 0x12 becomes 0x1212 and byte order does not
  // matter. For x = 2, c = 1, s = 1 with four channels the index is (2 * 4 + 1) * 2 + 1 = 19.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < channels; ++c)
        for (int s = 0; s < sample; ++s)
          rows[std::size_t(y)][std::size_t((x * channels + c) * sample + s)] = img.at(x, y)[c];
  // The pointers lead into rows, which must not be resized until png_write_image is done.
  std::vector<png_bytep> row_ptrs;
  for (auto& r : rows) row_ptrs.push_back(r.data());

  bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error inside libpng jumps back here. The vectors, png and info are all set up before this
  // point, so they are still valid for the cleanup. The empty result then trips the first check of
  // expect_fast_and_identical.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, write_to_vector, nullptr);
  png_set_compression_buffer_size(png, o.idat_size);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, o.filters);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), o.bit_depth,
               o.colour_type, o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  if (o.interlace) png_set_interlace_handling(png);
  png_write_image(png, row_ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Hand-made files: chunks with right (or deliberately wrong) lengths and CRCs.
void put32(bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}
// The length counts the body alone, while the CRC covers name and body; hence start is taken after
// the length and 4 is added to the size. A chunk is 12 bytes longer than its body.
void add_chunk(bytes& png, const char* name, const bytes& body) {
  put32(png, std::uint32_t(body.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), name, name + 4);
  png.insert(png.end(), body.begin(), body.end());
  put32(png, libdeflate_crc32(0, png.data() + start, body.size() + 4));
}
// The body is 13 bytes, so signature and IHDR chunk together fill the first 33 bytes of an
// assembled file. The three zeros are compression, filter method and no interlacing.
bytes ihdr(std::uint32_t w, std::uint32_t h, std::uint8_t depth = 8, std::uint8_t type = 6) {
  bytes b;
  put32(b, w);
  put32(b, h);
  b.insert(b.end(), {depth, type, 0, 0, 0});
  return b;
}
// The bound makes the buffer large enough for any result; the second resize cuts it to the bytes
// really written.
bytes zlib(const bytes& raw) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  bytes out(libdeflate_zlib_compress_bound(c, raw.size()));
  out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}
// Nothing is checked against anything else: the header may disagree with the data, and an empty
// idat list gives a file without IDAT. The tests for damaged files rely on this.
bytes assemble(const bytes& header, const std::vector<bytes>& idat,
               const std::vector<std::pair<const char*, bytes>>& before_idat = {}) {
  bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
  add_chunk(png, "IHDR", header);
  for (const auto& [name, body] : before_idat) add_chunk(png, name, body);
  for (const auto& d : idat) add_chunk(png, "IDAT", d);
  add_chunk(png, "IEND", {});
  return png;
}
// Filtered rows: each a filter byte and w * 4 random bytes.
bytes raw_rows(int w, int h, std::mt19937& rng, int filter = -1) {
  bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(std::uint8_t(filter >= 0 ? filter : int(rng() % 5)));
    for (int i = 0; i < w * 4; ++i) raw.push_back(std::uint8_t(rng() % 4 ? rng() : 0));
  }
  return raw;
}
bytes be(std::initializer_list<std::uint32_t> values) {
  bytes b;
  for (auto v : values) put32(b, v);
  return b;
}

// Image and error are kept after a failure too, so that expect_as_libpng can compare what a failed
// decode leaves behind.
struct outcome {
  bool ok = false;
  gfx::rgba_image img;
  std::string error;
};
outcome with_libpng(const bytes& png) {
  outcome o;
  o.ok = png_detail::decode_libpng(png.data(), png.size(), o.img, o.error);
  return o;
}
outcome with_decode_png(const bytes& png) {
  outcome o;
  o.ok = gfx::decode_png(png.data(), png.size(), o.img, o.error);
  return o;
}
// A false here means only that the file was not taken; decode_fast has no error text to give.
bool fast_path_takes(const bytes& png) {
  gfx::rgba_image img;
  return png_detail::decode_fast(png.data(), png.size(), img);
}

// The fast path took the file and gives libpng's pixels byte for byte.
void expect_fast_and_identical(const bytes& png) {
  ASSERT_FALSE(png.empty());
  gfx::rgba_image fast;
  ASSERT_TRUE(png_detail::decode_fast(png.data(), png.size(), fast));
  const outcome ref = with_libpng(png);
  ASSERT_TRUE(ref.ok) << ref.error;
  EXPECT_EQ(fast.width, ref.img.width);
  EXPECT_EQ(fast.height, ref.img.height);
  EXPECT_TRUE(fast.pixels == ref.img.pixels);
}

// decode_png says exactly what libpng alone says.
void expect_as_libpng(const bytes& png) {
  // Size and pixels are compared on failure as well. After a success the error text must be empty.
  const outcome got = with_decode_png(png), ref = with_libpng(png);
  EXPECT_EQ(got.ok, ref.ok);
  EXPECT_EQ(got.error, got.ok ? std::string() : ref.error);
  EXPECT_EQ(got.img.width, ref.img.width);
  EXPECT_EQ(got.img.height, ref.img.height);
  EXPECT_TRUE(got.img.pixels == ref.img.pixels);
}

// Covers 6 filter sets, 3 widths, 2 kinds of picture and 4 chunk sizes, 144 files in all, each
// with its own seed. The smallest chunks cut rows apart; the largest, 1 MiB, holds any of these
// streams whole.
TEST(png_decode, every_filter_width_and_chunk_size_gives_libpngs_pixels) {
  const struct {
    const char* name;
    int filters;
  } filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                 {"avg", PNG_FILTER_AVG},   {"paeth", PNG_FILTER_PAETH}, {"all", PNG_ALL_FILTERS}};
  unsigned seed = 1;
  for (const auto& f : filters)
    for (int w : {1, 3, 2047})
      for (bool flat : {false, true})
        for (std::size_t idat :
             {std::size_t(64), std::size_t(1000), std::size_t(8192), std::size_t(1) << 20}) {
          SCOPED_TRACE(std::string(f.name) + " w=" + std::to_string(w) +
                       (flat ? " flat" : " noise") + " idat=" + std::to_string(idat));
          // Wide pictures get fewer rows to keep the test quick, still enough for filters that
          // look at the row above.
          const int h = w > 1000 ? 6 : 17;
          write_options o;
          o.filters = f.filters;
          o.idat_size = idat;
          expect_fast_and_identical(write_png(noise_image(w, h, seed++, flat), o));
        }
}

TEST(png_decode, random_filter_bytes_on_every_row_give_libpngs_pixels) {
  // Hand-made streams: every row, the first included, with any of the five filters.
  std::mt19937 rng(7);
  for (int w : {1, 2, 5, 33, 300})
    for (int h : {1, 2, 9}) {
      SCOPED_TRACE("w=" + std::to_string(w) + " h=" + std::to_string(h));
      // -1 mixes filters within a picture, 0 to 4 use one throughout. On the first row, filters
      // that refer to the row above must see zeros there, and at width 1 no pixel has a left
      // neighbour.
      for (int filter = -1; filter < 5; ++filter)
        expect_fast_and_identical(assemble(ihdr(std::uint32_t(w), std::uint32_t(h)),
                                           {zlib(raw_rows(w, h, rng, filter))}));
    }
  // The same stream split into many IDAT chunks, empty ones among them.
  const bytes z = zlib(raw_rows(40, 20, rng));
  std::vector<bytes> parts;
  // Slices of 97 bytes fall anywhere in the compressed stream, and an empty chunk follows each,
  // the last included. The decoder has to join them before or while inflating.
  for (std::size_t at = 0; at < z.size(); at += 97) {
    parts.emplace_back(z.begin() + long(at), z.begin() + long(std::min(at + 97, z.size())));
    parts.emplace_back();
  }
  expect_fast_and_identical(assemble(ihdr(40, 20), parts));
}

TEST(png_decode, our_own_files_take_the_fast_path) {
  temp_dir dir;
  const auto file = (dir.path() / "saved.png").string();
  std::string error;
  const gfx::rgba_image img = noise_image(300, 200, 3, true);
  ASSERT_TRUE(gfx::save_png(file, img, error)) << error;
  const std::string saved = read_file(file);
  const bytes saved_bytes(saved.begin(), saved.end());
  expect_fast_and_identical(saved_bytes);  // the simplified writer adds an sRGB chunk
  gfx::rgba_image back;
  ASSERT_TRUE(gfx::load_png(file, back, error)) << error;
  // The noise has random alpha, so equality also shows that colours survive unchanged under partly
  // or fully transparent pixels.
  EXPECT_TRUE(back.pixels == img.pixels);

  // Chunks that leave the pixels alone do not turn the fast path away.
  std::mt19937 rng(11);
  const bytes z = zlib(raw_rows(9, 4, rng));
  const bytes text = {'T', 'i', 't', 'l', 'e', 0, 'f', 'o', 'x'};
  expect_fast_and_identical(
      assemble(ihdr(9, 4), {z},
               {{"gAMA", be({45455})},
                {"cHRM", be({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000})},
                {"sRGB", {0}},
                {"pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}},
                {"tEXt", text}}));

  // A real atlas page, as the asset tool writes them.
  const std::filesystem::path page = std::string(PIXTERS_BUILD_DIR) + "/assets/scenes/fox.png";
  // Skipping leaves the test here, after the checks above have already run.
  if (!std::filesystem::exists(page)) GTEST_SKIP() << "no built asset tree";
  const std::string atlas = read_file(page);
  expect_fast_and_identical(bytes(atlas.begin(), atlas.end()));
}

TEST(png_decode, other_kinds_of_png_go_to_libpng) {
  const gfx::rgba_image img = noise_image(13, 7, 5, true);
  std::mt19937 rng(13);
  const bytes z = zlib(raw_rows(6, 3, rng));
  // Some entries are near misses of chunks the fast path accepts: gAMA 45000 against 45455, and a
  // last cHRM value of 6001 against 6000. One chunk per entry, whose name labels the case.
  const std::vector<std::pair<const char*, bytes>> chunk_cases[] = {
      {{"gAMA", be({100000})}},  // libpng corrects the gamma
      {{"gAMA", be({45000})}},
      {{"cHRM", be({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6001})}},
      {{"sBIT", {5, 6, 5, 8}}},
      {{"iCCP", {'x', 0, 0, 1, 2, 3}}},
      {{"tRNS", {0, 1, 0, 2, 0, 3}}},
      {{"PLTE", {1, 2, 3}}},
      {{"sRGB", {9}}},
      {{"priV", {1, 2, 3}}},  // unknown ancillary
  };
  // Order matters: cases[0], the gAMA 100000 file, is used again after the loop.
  std::vector<std::pair<std::string, bytes>> cases;
  for (const auto& c : chunk_cases)
    cases.emplace_back(c.front().first, assemble(ihdr(6, 3), {z}, c));
  write_options o;
  o.colour_type = PNG_COLOR_TYPE_RGB;
  cases.emplace_back("rgb", write_png(img, o));
  o = {};
  o.bit_depth = 16;
  cases.emplace_back("16-bit", write_png(img, o));
  o = {};
  o.interlace = true;
  cases.emplace_back("interlaced", write_png(img, o));
  // IDAT chunks with another chunk between them.
  bytes split = {137, 80, 78, 71, 13, 10, 26, 10};
  add_chunk(split, "IHDR", ihdr(6, 3));
  add_chunk(split, "IDAT", bytes(z.begin(), z.begin() + 10));
  add_chunk(split, "tEXt", {'a', 0, 'b'});
  add_chunk(split, "IDAT", bytes(z.begin() + 10, z.end()));
  add_chunk(split, "IEND", {});
  cases.emplace_back("split IDAT", split);
  for (const auto& [name, png] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fast_path_takes(png));
    // Only agreement with libpng is asked for, so a case may be accepted or rejected as long as
    // both do the same.
    expect_as_libpng(png);
  }
  // libpng does correct a gamma of 1.0 towards sRGB: taking that file would change pixels.
  const outcome gamma = with_decode_png(cases[0].second);
  ASSERT_TRUE(gamma.ok) << gamma.error;
  EXPECT_FALSE(gamma.img.pixels == with_libpng(assemble(ihdr(6, 3), {z})).img.pixels);
}

TEST(png_decode, damaged_files_fail_as_before) {
  std::mt19937 rng(17);
  const int w = 20, h = 10;
  const bytes raw = raw_rows(w, h, rng, 4);
  const bytes good = assemble(ihdr(w, h), {zlib(raw)});
  // The undamaged file must be taken first; otherwise the refusals below would not show that the
  // damage caused them.
  ASSERT_TRUE(fast_path_takes(good));

  bytes bad_crc = good;
  // 33 bytes of signature and IHDR, 8 of IDAT length and name, then 5 into the data: index 46. The
  // stored CRC stays as it was and no longer matches.
  bad_crc[33 + 8 + 5] ^= 0x40;  // a byte inside the IDAT's data
  bytes bad_filter = raw;
  // A row is 20 * 4 + 1 = 81 bytes, so the last one starts at 729. Valid filter bytes end at 4.
  bad_filter[std::size_t(h - 1) * (w * 4 + 1)] = 5;
  bytes longer = raw;
  longer.insert(longer.end(), raw.begin(), raw.begin() + w * 4 + 1);  // one row too many
  bytes trailing = zlib(raw);
  trailing.insert(trailing.end(), {1, 2, 3, 4});
  bytes bad_adler = zlib(raw);
  // The Adler-32 closes the zlib stream. assemble computes the chunk CRC over the altered bytes,
  // so the Adler-32 is the only thing wrong.
  bad_adler.back() ^= 1;

  // Cutting 12 bytes removes exactly the empty IEND chunk. The "row too few" case drops 80 of the
  // last row's 81 bytes and keeps its filter byte.
  const struct {
    const char* name;
    bytes png;
    bool libpng_accepts;  // libpng's verdict, which decode_png keeps
  } cases[] = {
      {"bad CRC in IDAT", bad_crc, false},
      {"truncated in IDAT", bytes(good.begin(), good.begin() + long(good.size() / 2)), false},
      {"truncated before IEND", bytes(good.begin(), good.end() - 12), true},
      {"a row too many", assemble(ihdr(w, h), {zlib(longer)}), true},
      {"bytes after the zlib stream", assemble(ihdr(w, h), {trailing}), true},
      {"a row too few", assemble(ihdr(w, h), {zlib(bytes(raw.begin(), raw.end() - w * 4))}), false},
      {"bad Adler-32", assemble(ihdr(w, h), {bad_adler}), false},
      {"filter byte 5", assemble(ihdr(w, h), {zlib(bad_filter)}), false},
      {"zero width", assemble(ihdr(0, h), {zlib(raw)}), false},
      {"huge", assemble(ihdr(60000, 60000), {zlib(raw)}), false},
      {"too many pixels", assemble(ihdr(16384, 8192), {zlib(raw)}), false},
      {"no IDAT", assemble(ihdr(w, h), {}), false},
      {"signature only", bytes(good.begin(), good.begin() + 8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_as_libpng(c.png);
    // expect_as_libpng shows only that both agree; this pins the verdict itself. The fast path
    // must refuse even the three files libpng accepts.
    EXPECT_EQ(with_decode_png(c.png).ok, c.libpng_accepts);
    EXPECT_FALSE(fast_path_takes(c.png));
  }
  // Index 9 is the "huge" entry, so a case inserted before it shifts this check to another file.
  EXPECT_EQ(with_decode_png(cases[9].png).error, "PNG size out of range");
}

}  // namespace
}  // namespace px::test
