// Any bytes as a settings file, with and without a valid MAC: loading and repairing never
// crashes and always leaves the invariants the rest of the game relies on.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/settings.hpp"
#include "runtime/entity/log.hpp"
#include "signed_map.hpp"

namespace {
std::vector<std::uint8_t> key() {
  return std::vector<std::uint8_t>(32, 0x5a);
}

std::filesystem::path scratch() {
  static const std::filesystem::path dir = [] {
    auto p =
        std::filesystem::temp_directory_path() / ("fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  px::game_context c;
  c.saves().set_storage(px::map_storage(key()));
  c.saves().set_root(scratch());
  c.gs.draw_colors = px::draw_colors_list();
  c.gs.alive_col = px::alive_col_list();
  // Half the inputs get a valid header, so the repair code sees arbitrary JSON.
  const std::string file =
      size > 0 && (data[0] & 1) ? px::fuzz::signed_map(bytes.substr(1), key()) : bytes;
  // Files a damaged input moved aside must not pile up.
  std::filesystem::remove_all(scratch());
  std::filesystem::create_directories(scratch());
  { std::ofstream(c.saves().paths().settings(), std::ios::binary | std::ios::trunc) << file; }
  px::get_setting(c);
  px::get_setting(c);
  auto m = c.gs.setting;
  if (!m.is_object() || !m["colors"].is_array() || m["colors"].size() < 36 ||
      !m["lang"].is_string() || !m["pixters"].is_object() || !m["alive_new"].is_object()) {
    std::abort();
  }
  for (const auto& name : c.gs.alive_col) {
    if (!m["completed"].contains(name) || !m["alive_new"].contains(name)) std::abort();
  }
  if (c.gs.scene_n < 0 || c.gs.scene_n >= static_cast<int>(c.gs.alive_col.size())) std::abort();
  return 0;
}
