// The cost of one language change: the 12 localised text pictures made again, per language.
// Goal: a whole rebuild well under 30 ms (two frames), so a language change never stutters.
#include <benchmark/benchmark.h>

#include <string>

#include "game/lang/loc_table.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/text/text_renderer.hpp"

namespace {

px::text::text_renderer& shared_text() {
  static px::text::text_renderer r;
  return r;
}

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
BENCHMARK(bm_text_images)->DenseRange(0, int(px::loc_language_count) - 1)->Unit(benchmark::kMillisecond);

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
