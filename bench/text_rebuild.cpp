// The cost of one language change: the 12 localised text pictures made again, per language.
// Goal: a whole rebuild well under 30 ms (two frames), so a language change never stutters.
#include <benchmark/benchmark.h>

#include <string>

#include "game/core/game_state.hpp"
#include "game/lang/loc_table.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace {

px::text::text_renderer& shared_text() {
  static px::text::text_renderer r;
  return r;
}

// The whole language change as the game runs it: the previous pictures deleted, the table
// rebuilt, 12 pictures rendered and uploaded as sprites (headless GL, Mesa llvmpipe).
void bm_rebuild(benchmark::State& state) {
  std::string_view code = px::loc_languages[std::size_t(state.range(0))];
  state.SetLabel(std::string(code));
  static std::unique_ptr<px::platform> plat;
  static std::unique_ptr<px::gfx::renderer> gfx;
  if (!gfx) {
    std::string error;
    plat = px::make_headless_platform(1024, 575);
    if (plat->create_gl_context(error)) gfx = px::gfx::renderer::create(*plat, error);
    if (!gfx) {
      state.SkipWithError(("no renderer: " + error).c_str());
      return;
    }
  }
  px::text::text_sprites maker(shared_text(), *gfx);
  px::game_state gs;
  gs.current_mod = std::string(code);
  px::localisation loc;
  for (auto _ : state) px::rebuild_text_pictures(gs, loc, maker);
  for (int spr : gs.spr_text) gfx->sprite_delete(spr);
}
BENCHMARK(bm_rebuild)
    ->DenseRange(0, int(px::loc_language_count) - 1)
    ->Unit(benchmark::kMillisecond);

// The pictures' pixels only (shaping, layout, rasterising, un-premultiplying).
void bm_text_images(benchmark::State& state) {
  std::string_view code = px::loc_languages[std::size_t(state.range(0))];
  state.SetLabel(std::string(code));
  auto& r = shared_text();
  px::localisation loc;
  px::ums_scr_loc_text(loc, code);
  for (auto _ : state) {
    r.set_language(code);
    for (const auto& row : px::text_picture_rows) {
      std::string t = px::ums_get_loc_text(loc, row.key);
      auto img = row.fit ? r.render_fit(t, row.size, row.style, row.width, row.height)
                         : r.render(t, row.size, row.style, row.width);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
}
BENCHMARK(bm_text_images)
    ->DenseRange(0, int(px::loc_language_count) - 1)
    ->Unit(benchmark::kMillisecond);

// The first rebuild of a run: the font map and its caches are made on the way.
void bm_text_images_cold(benchmark::State& state) {
  for (auto _ : state) {
    px::text::text_renderer r;
    px::localisation loc;
    px::ums_scr_loc_text(loc, "en");
    for (const auto& row : px::text_picture_rows) {
      std::string t = px::ums_get_loc_text(loc, row.key);
      auto img = row.fit ? r.render_fit(t, row.size, row.style, row.width, row.height)
                         : r.render(t, row.size, row.style, row.width);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
}
BENCHMARK(bm_text_images_cold)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  px::set_log_quiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
