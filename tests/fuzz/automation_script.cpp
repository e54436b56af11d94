// Any bytes as an automation script: the parser either names a line or gives commands whose
// every number the runner converts without leaving its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/app/automation.hpp"
#include "game/core/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  px::script_error error;
  auto s = px::parse_script(text, "fuzz.txt", error);
  if (!s) {
    if (error.line < 1 || error.reason.empty()) std::abort();
    return 0;
  }
  for (const auto& cmd : s->commands) {
    if (cmd.name == "frames" || cmd.name == "until-screen" || cmd.name == "tap" ||
        cmd.name == "down" || cmd.name == "move" || cmd.name == "up") {
      for (std::size_t i = cmd.name == "until-screen" ? 1 : 0; i < cmd.args.size(); ++i) {
        const double v = px::script_number(cmd.args[i]);
        if (!std::isfinite(v) || std::fabs(v) > 1e7) std::abort();
        (void)static_cast<long long>(v);
      }
    }
    if (cmd.name == "expect" || cmd.name == "set") {
      (void)px::json_at_path(nlohmann::json::object(), cmd.args[0]);
    }
  }
  return 0;
}
