// What the colouring picture costs to draw on Mesa llvmpipe, and how much of it is the paint
// shader: whole-process CPU (all threads) per frame, glFinish after each, every frame drawn.
//   whole_frame          the colouring screen of "fox" as the game draws it
//   without_picture      the same screen with the picture hidden
//   picture_only/paint   only the picture (clear, picture, composition) with shd_paint
//   picture_only/plain   the same geometry with the default shader (texture x tint)
#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "game/app/game.hpp"
#include "game/coloring/paint_scene.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {
namespace fs = std::filesystem;

struct fox_game : px::bench::bench_game {
  fox_game() : bench_game("paint_shader", [](px::options& o) { o.seed = 1; }) {
    open_fox(120);
    if (ok) g->context().gfx().set_redraw_always(true);
  }
};

fox_game& shared() {
  static fox_game f;
  return f;
}

void whole_frame(benchmark::State& state) {
  auto& f = shared();
  if (!f.ok) {
    state.SkipWithError("no generated fox scene (build the assets first)");
    return;
  }
  f.scene->visible = state.range(0) == 0;
  for (auto _ : state) {
    f.g->step();
    glFinish();
  }
  f.scene->visible = true;
  state.SetLabel(state.range(0) == 0 ? "whole frame" : "without the picture");
}
BENCHMARK(whole_frame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void picture_only(benchmark::State& state) {
  auto& f = shared();
  if (!f.ok) {
    state.SkipWithError("no generated fox scene (build the assets first)");
    return;
  }
  const bool plain = state.range(0) == 1;
  f.scene->set_shader(plain ? "shd_default" : "shd_paint");
  f.scene->on_command(px::paint_scene::cmd_bind_uniforms);
  auto& r = f.g->context().gfx();
  int triangles = 0;
  for (auto _ : state) {
    r.begin_draw();
    f.scene->on_draw();
    r.flush();
    triangles = r.stats().triangles;
    r.begin_gui();
    r.compose();
    r.present();
    glFinish();
  }
  f.scene->set_shader("shd_paint");
  f.scene->on_command(px::paint_scene::cmd_bind_uniforms);
  state.counters["triangles"] = triangles;
  state.SetLabel(plain ? "default shader" : "paint shader");
}
BENCHMARK(picture_only)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
