// The fast PNG path must never crash, and whatever it accepts libpng must accept with the
// very same pixels: otherwise a damaged or unusual file would look different (or load where
// it used to be refused) because of which decoder read it.
#include "runtime/gfx/png_decode.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::gfx::rgba_image fast;
  if (!px::gfx::png_detail::decode_fast(data, size, fast)) {
    if (!fast.empty()) std::abort();
    return 0;
  }
  px::gfx::rgba_image ref;
  std::string error;
  if (!px::gfx::png_detail::decode_libpng(data, size, ref, error)) std::abort();
  if (fast.width != ref.width || fast.height != ref.height || fast.pixels != ref.pixels)
    std::abort();
  return 0;
}
