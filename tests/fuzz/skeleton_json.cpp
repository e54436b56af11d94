// Skeleton JSON from arbitrary bytes: must load or refuse, never crash; what loads must pose,
// animate and draw without faults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/skeleton/skeleton_draw.hpp"
#include "runtime/skeleton/skeleton_instance.hpp"
#include "runtime/skeleton/skeleton_json.hpp"

namespace {

// Draws nothing and checks each batch instead: an index must be below the number of vertices
// passed in the same call, so 4 vertices allow 0 to 3. A breach traps, which the fuzzer sees as a
// crash.
struct null_sink : px::skel::triangle_sink {
  void triangles(int, std::span<const px::skel::draw_vertex> v,
                 std::span<const std::uint16_t> idx) override {
    for (const auto i : idx)
      if (i >= v.size()) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace px::skel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto r = parse_skeleton_json(text, nullptr, "fuzz.json");
  if (!r.ok()) return 0;
  auto d = std::make_shared<const skeleton_data>(std::move(r.value()));
  skeleton_instance sk(d);
  null_sink sink;
  draw_scratch scratch;
  // Switches through the skins by name without drawing; the animations below run after the last
  // switch.
  for (const auto& skin : d->skins) sk.pose().set_skin(skin.name);
  for (const auto& a : d->animations) {
    sk.set_animation(a.name, true);
    // Every step is drawn, so each animation gives four poses to check; a skeleton without
    // animations is never drawn.
    for (int i = 0; i < 4; ++i) {
      sk.advance(17);
      draw_pose(sk.pose(), {}, sink, scratch);
      (void)sk.collision_box({});
    }
  }
  return 0;
}
