// Pictures come from the save area (saved colourings) and from files a user may replace:
// decoding any bytes must end in a picture of the stated size or a refusal, never a crash.
#include <cstdint>
#include <string>

#include "runtime/gfx/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::gfx::rgba_image img;
  std::string error;
  if (!px::gfx::decode_png(data, size, img, error)) return img.empty() ? 0 : 1;
  const auto expected = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
  return img.pixels.size() == expected ? 0 : 1;
}
