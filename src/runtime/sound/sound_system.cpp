#include "runtime/sound/sound_system.hpp"

#include <cstdlib>
#include <filesystem>

#include "runtime/entity/log.hpp"
#include "runtime/sound/sound_asset_path.hpp"

namespace px::sound {

const char* backend_name(backend b) {
  switch (b) {
    case backend::device:
      return "device";
    case backend::loopback:
      return "loopback";
    case backend::none:
      return "none";
  }
  return "none";
}

bool asset_path(const std::string& assets_dir, std::string_view name, std::string& path) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    log_once("sound_bad_name:" + std::string(name),
             "sound: \"" + std::string(name) + "\" is not a sound name");
    return false;
  }
  path = (std::filesystem::path(assets_dir) / "sounds" / (std::string(name) + ".ogg")).string();
  return true;
}

void log_missing_asset(std::string_view name) {
  log_once("sound_missing:" + std::string(name),
           "sound: no asset sounds/" + std::string(name) + ".ogg");
}

void prepare_process(backend kind) {
  // OpenAL Soft loads and starts its PulseAudio, JACK and ALSA clients on first use: ~7 ms and
  // ~2.5 MiB resident that the loopback device never uses. A list the user set is kept.
  if (kind == backend::loopback) setenv("ALSOFT_DRIVERS", "null", 0);
}

std::unique_ptr<sound_system> make_sound_system(const sound_options& opts) {
  if (opts.kind == backend::none) return make_null_sound_system(opts);
  std::string error;
  if (auto s = make_openal_sound_system(opts, error)) return s;
  log_line(std::string("sound: no audio ") + backend_name(opts.kind) + " (" + error +
           "); running silent");
  return make_null_sound_system(opts);
}

}  // namespace px::sound
