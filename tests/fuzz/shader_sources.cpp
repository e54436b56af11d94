// Any bytes as the shader files: the renderer always starts (the built-in shader stands in for
// a default that does not build) and draws.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  static px::platform* plat = [] {
    auto p = px::make_headless_platform(16, 16);
    std::string error;
    if (!p->create_gl_context(error)) std::abort();
    return p.release();  // lives for the whole run
  }();
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fuzz-shaders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The first byte picks which stage gets the bytes; the other keeps the real text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool vertex = size > 0 && (data[0] & 1);
  for (const char* stage : {"vsh", "fsh"}) {
    const auto from =
        std::filesystem::path(PIXTERS_SHADER_DIR) / (std::string("shd_default.") + stage);
    const auto to = dir / (std::string("shd_default.") + stage);
    if ((stage[0] == 'v') == vertex) {
      std::ofstream(to, std::ios::binary | std::ios::trunc) << text;
    } else {
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }
  }
  std::string error;
  auto gfx = px::gfx::renderer::create(*plat, dir.string(), error);
  if (!gfx) std::abort();
  const int surf = gfx->surface_create(4, 4);
  if (!gfx->push_target(surf)) std::abort();
  gfx->clear_zero();
  gfx->draw_rectangle(0, 0, 4, 4, px::gfx::make_colour(255, 0, 0), 1);
  gfx->pop_target();
  return 0;
}
