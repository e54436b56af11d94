// Decoding one atlas page (2048 x 2048 at most), the largest single cost of opening the
// colouring screen: decode_png (the fast path for our own pictures) against libpng alone.
// Needs a built asset tree (build/assets/scenes/fox.png).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/png_decode.hpp"

namespace {

const std::vector<std::uint8_t>& page_bytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(std::string(PIXTERS_BUILD_DIR) + "/assets/scenes/fox.png", std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  }();
  return bytes;
}

template <typename Decode>
void run(benchmark::State& state, Decode decode) {
  const auto& bytes = page_bytes();
  if (bytes.empty()) {
    state.SkipWithError("build/assets/scenes/fox.png missing: build the assets first");
    return;
  }
  std::int64_t pixels = 0;
  for (auto _ : state) {
    px::gfx::rgba_image img;
    std::string error;
    if (!decode(bytes.data(), bytes.size(), img, error)) {
      state.SkipWithError(("decoding failed: " + error).c_str());
      return;
    }
    benchmark::DoNotOptimize(img.pixels.data());
    pixels = std::int64_t(img.width) * img.height;
  }
  state.counters["pixels"] = double(pixels);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * pixels * 4);
}

void decode_png_page(benchmark::State& state) {
  run(state, px::gfx::decode_png);
}
void libpng_page(benchmark::State& state) {
  run(state, px::gfx::png_detail::decode_libpng);
}

}  // namespace

BENCHMARK(decode_png_page)->Unit(benchmark::kMillisecond);
BENCHMARK(libpng_page)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
