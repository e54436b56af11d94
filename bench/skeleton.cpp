// Skeleton costs for a scene-sized picture: 60 slots on 16 bones, one 2048 x 1024 page.
// Goal: posing and drawing one frame stays under 0.2 ms of CPU; loading happens once per
// screen and only has to stay well inside a screen change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace {
namespace fs = std::filesystem;

// The atlas grid in scene() bounds slot_count: 16 cells of 126 pixels make a row, and the
// 1024-pixel page holds eight rows (7 * 126 + 120 = 1002), so more than 128 slots would run off
// it.
constexpr int slot_count = 60, bone_count = 16;

// Writes scene.json, scene.atlas and scene.png once.
const fs::path& scene() {
  // The static initialiser runs on the first call in a process and rewrites all three files. Later
  // calls just return the path.
  static const fs::path json = [] {
    const fs::path dir = fs::temp_directory_path() / "pixters_bench_skeleton";
    fs::create_directories(dir);
    std::string j = R"({"skeleton": {"width": 960, "height": 544}, "bones": [{"name": "root"})";
    // Bones 1 to 3 hang from the root and bone b from b / 4 after that, so b5 follows b1 and b15
    // follows b3. A parent's number is always lower, which puts it in the list before its
    // children.
    for (int b = 1; b < bone_count; ++b) {
      j += R"(, {"name": "b)" + std::to_string(b) + R"(", "parent": ")" +
           (b < 4 ? std::string("root") : "b" + std::to_string(b / 4)) + R"(", "x": )" +
           std::to_string(b * 7 % 50) + R"(, "y": )" + std::to_string(b * 11 % 40) + "}";
    }
    j += R"(], "slots": [)";
    std::string skin, atlas = "scene.png\nsize: 2048, 1024\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (int s = 0; s < slot_count; ++s) {
      const std::string name = "slot" + std::to_string(s);
      // Slots go round the bones: slot0 and slot16 sit on the root, slot17 on b1.
      j += std::string(s ? ", " : "") + R"({"name": ")" + name + R"(", "bone": ")" +
           (s % bone_count ? "b" + std::to_string(s % bone_count) : std::string("root")) +
           R"(", "attachment": ")" + name + R"("})";
      skin += std::string(s ? ", " : "") + "\"" + name + "\": {\"" + name +
              R"(": {"x": 3, "y": -2, "width": 120, "height": 100}})";
      // Every fifth region is marked rotated and so covers 100 x 120 pixels instead of 120 x 100.
      // The 126-pixel pitch fits both and leaves a gap of at least 6. Slot 17 lands at (126, 126).
      atlas += name + "\n  rotate: " + (s % 5 == 0 ? "true" : "false") + "\n  xy: " +
               std::to_string((s % 16) * 126) + ", " + std::to_string((s / 16) * 126) +
               "\n  size: 120, 100\n  orig: 120, 100\n  offset: 0, 0\n  index: -1\n";
    }
    j += R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}], ";
    j += R"("animations": {"idle": {"bones": {)";
    for (int b = 0; b < bone_count; ++b) {
      // Each track ends on its starting value at 3 s, so a repeat joins without a jump. The keys
      // mix a Bezier curve, linear steps and a stepped hold.
      j += std::string(b ? ", " : "") + "\"" + (b ? "b" + std::to_string(b) : std::string("root")) +
           R"(": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1.5, "angle": 12}, {"time": 3, "angle": 0}],
               "translate": [{"time": 0}, {"time": 1, "x": 0, "y": 20}, {"time": 3}],
               "scale": [{"time": 0}, {"time": 1.5, "x": 1.1, "y": 0.9, "curve": "stepped"}, {"time": 3}]})";
    }
    j += "}}}}";
    std::ofstream(dir / "scene.json") << j;
    std::ofstream(dir / "scene.atlas") << atlas;
    px::gfx::rgba_image page = px::gfx::make_image(2048, 1024);
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        std::uint8_t* p = page.at(x, y);
        p[0] = p[1] = p[2] = std::uint8_t(200 + (x * 7 + y * 3) % 56);
        // Blocks of 8 x 8 pixels form diagonal bands, one in three fully transparent: (0, 0) is
        // clear, (8, 0) and (16, 0) are opaque, (24, 0) is clear again.
        p[3] = (x / 8 + y / 8) % 3 ? 255 : 0;
      }
    std::string error;
    if (!px::gfx::save_png((dir / "scene.png").string(), page, error)) std::abort();
    // Only the JSON path is handed out; the atlas and the page lie beside it under the same stem.
    return dir / "scene.json";
  }();
  return json;
}

// Opens no GL context, unlike bm_load_sprite. Each result is destroyed within its iteration, so
// freeing it is timed too.
void bm_load(benchmark::State& state) {
  for (auto _ : state) {
    auto r = px::skel::load_skeleton(scene());
    if (!r) state.SkipWithError(r.error().message().c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(bm_load)->Unit(benchmark::kMillisecond);

// Stands in for the renderer: it ignores page and indices and only adds up vertices, so no drawing
// cost enters the figure. The sum gives the benchmark a result to keep alive.
struct null_sink : px::skel::triangle_sink {
  std::size_t n = 0;
  void triangles(int, std::span<const px::skel::draw_vertex> v, std::span<const std::uint16_t>) override {
    n += v.size();
  }
};

// One frame: advance the animation, pose 16 bones, build the triangles of 60 slots.
void bm_pose_and_triangles(benchmark::State& state) {
  auto r = px::skel::load_skeleton(scene());
  if (!r) return state.SkipWithError(r.error().message().c_str());
  px::skel::skeleton_instance sk(r.value().data);
  sk.set_animation("idle");
  null_sink sink;
  px::skel::draw_scratch scratch;
  for (auto _ : state) {
    sk.step();
    px::skel::draw_pose(sk.pose(), {380, 354, 0.745f, 0.745f}, sink, scratch);
  }
  benchmark::DoNotOptimize(sink.n);
}
BENCHMARK(bm_pose_and_triangles)->Unit(benchmark::kMicrosecond);

// Member order matters: gfx is destroyed before plat, on which its GL context was created. open()
// must succeed before gfx is used.
struct gl_setup {
  std::unique_ptr<px::platform> plat;
  std::unique_ptr<px::gfx::renderer> gfx;
  bool open() {
    px::set_log_quiet(true);
    plat = px::make_headless_platform(1024, 575);
    std::string error;
    if (!plat->create_gl_context(error)) return false;
    gfx = px::gfx::renderer::create(*plat, error);
    return gfx != nullptr;
  }
};

// The same frame through the renderer: pose, batch the 60 quads, hand them to GL.
void bm_pose_and_draw(benchmark::State& state) {
  gl_setup gl;
  if (!gl.open()) return state.SkipWithError("no headless GL");
  px::skel::load_error err;
  const int sprite = px::skel::load_skeleton_sprite(*gl.gfx, scene(), err);
  if (sprite < 0) return state.SkipWithError(err.message().c_str());
  auto* sk = px::skel::skeleton_of(*gl.gfx, sprite);
  sk->instance().set_animation("idle");
  const int surface = gl.gfx->surface_create(64, 64);  // small target: rasterising is not ours
  gl.gfx->push_target(surface);
  for (auto _ : state) {
    sk->instance().step();
    gl.gfx->draw_sprite_ext(sprite, 0, 380, 354, 0.745, 0.745, 0, px::gfx::c_white, 1);
    // Submits the batch within the timed frame, so it cannot pile up across iterations. Nothing
    // here waits for GL to finish.
    gl.gfx->flush();
  }
  gl.gfx->pop_target();
}
BENCHMARK(bm_pose_and_draw)->Unit(benchmark::kMicrosecond);

void bm_load_sprite(benchmark::State& state) {
  gl_setup gl;
  if (!gl.open()) return state.SkipWithError("no headless GL");
  for (auto _ : state) {
    px::skel::load_error err;
    const int sprite = px::skel::load_skeleton_sprite(*gl.gfx, scene(), err);
    if (sprite < 0) return state.SkipWithError(err.message().c_str());
    // Deleting inside the loop keeps sprites from piling up, and its cost counts towards the load
    // time.
    gl.gfx->sprite_delete(sprite);
  }
}
BENCHMARK(bm_load_sprite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
