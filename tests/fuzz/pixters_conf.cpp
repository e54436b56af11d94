// Any bytes as a parents' pixters.conf, and as a --set argument: reading never crashes, and
// every key still answers a value of its own kind (a bad line keeps the default).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/languages.hpp"
#include "game/core/parents_config.hpp"
#include "runtime/entity/log.hpp"

namespace {
// Walks the whole key table and asks for each value through the accessor of its kind, aborting on
// one outside that kind's range.
void check(const px::parents_config& p) {
  for (const auto& k : px::parents_keys) {
    switch (k.kind) {
      case px::conf_kind::flag: (void)p.flag(k.name); break;
      case px::conf_kind::minutes: {
        const int m = p.number(k.name);
        // Both ends are allowed: 0 and 1440, the minutes in a full day.
        if (m < 0 || m > 1440) std::abort();
        break;
      }
      case px::conf_kind::size: {
        const auto [w, h] = p.size(k.name);
        if (w < 1 || h < 1) std::abort();
        break;
      }
      case px::conf_kind::age_gate: {
        const std::string g = p.text(k.name);
        if (g != "auto" && g != "never" && g != "always") std::abort();
        break;
      }
      case px::conf_kind::language: {
        const std::string code = p.text(k.name);
        // An empty code passes as well as a listed one.
        bool known = code.empty();
        for (const auto& l : px::game_languages) known = known || code == l.code;
        if (!known) std::abort();
        break;
      }
    }
  }
  (void)p.describe().dump();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  // The process id in the name keeps fuzzers running side by side from overwriting each other's
  // file.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz-pixters-" + std::to_string(::getpid()) + ".conf");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
  // One object takes both inputs in turn, so the second check covers the argument applied on top
  // of whatever the file set. The stream that wrote the file is already destroyed here, so
  // read_file sees every byte.
  px::parents_config p;
  p.read_file(file);
  check(p);
  p.set_pair(bytes, "command line");
  check(p);
  return 0;
}
