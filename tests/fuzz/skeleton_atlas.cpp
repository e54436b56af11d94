// Atlas text from arbitrary bytes, and a skeleton drawn from what parses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/skeleton/skeleton_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace px::skel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto atlas = parse_atlas(text, "fuzz.atlas");
  if (!atlas.ok()) return 0;
  // Give every page a size, as loading its PNG would, and resolve one region against it.
  auto& a = atlas.value();
  for (auto& p : a.pages) p.width = p.height = 64;
  if (a.regions.empty()) return 0;
  const auto& name = a.regions.front().name;
  std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],)"
                     R"("skins":[{"name":"default","attachments":{"s":{"a":{"path":)";
  json += nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  json += R"(,"width":10,"height":10}}}}]})";
  (void)parse_skeleton_json(json, &a, "fuzz.json");
  return 0;
}
