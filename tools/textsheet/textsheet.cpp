// The language contact sheet: for every language the game's own rebuild makes the 12 text
// pictures, which are drawn tinted as the screens draw them (headless GL) onto one picture.
// Usage: textsheet OUT.png
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/core/game_state.hpp"
#include "game/lang/loc_table.hpp"
#include "game/lang/text_pictures.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/text/text_sprite.hpp"

namespace {

using px::gfx::make_colour;

// The tint each picture gets where it is drawn.
std::uint32_t tint_of(std::string_view key) {
  if (key == "settings") return make_colour(0xFF, 0x73, 0x00);
  if (key == "privacy_policy" || key == "terms_of_use") return make_colour(0x26, 0x67, 0xFF);
  return make_colour(0, 116, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: textsheet OUT.png\n");
    return 2;
  }
  std::string error;
  auto plat = px::make_headless_platform(64, 64);
  if (!plat->create_gl_context(error)) {
    std::fprintf(stderr, "no GL: %s\n", error.c_str());
    return 1;
  }
  auto gfx = px::gfx::renderer::create(*plat, error);
  if (!gfx) {
    std::fprintf(stderr, "no renderer: %s\n", error.c_str());
    return 1;
  }
  px::text::text_renderer text;
  px::text::text_sprites maker(text, *gfx);

  // Cells in three lines per language: the dialog buttons and the heading, the parents'
  // screen, the long message. Each cell is as wide as its row's width, framed to show it.
  const std::vector<std::vector<int>> lines = {{0, 1, 2, 5, 9}, {4, 6, 7, 8, 10, 11}, {3}};
  const int label_w = 60, gap = 8, cell_h = 62, panel_pad = 6;
  int panel_w = 0;
  for (const auto& line : lines) {
    int w = 0;
    for (int i : line) w += px::text_picture_rows[std::size_t(i)].width + gap;
    panel_w = std::max(panel_w, w);
  }
  panel_w += label_w;
  const int panel_h = int(lines.size()) * (cell_h + gap) + panel_pad;
  const int cols = 2;
  const int rows = int((px::loc_languages.size() + cols - 1) / cols);
  const int sheet_w = cols * (panel_w + 16) + 16, sheet_h = rows * (panel_h + 12) + 16;

  int sheet = gfx->surface_create(sheet_w, sheet_h);
  if (sheet < 0 || !gfx->push_target(sheet)) {
    std::fprintf(stderr, "cannot make a %dx%d surface\n", sheet_w, sheet_h);
    return 1;
  }
  gfx->clear(make_colour(237, 232, 219), 1);

  px::game_state gs;
  px::localisation loc;
  int problems = 0;
  for (std::size_t li = 0; li < px::loc_languages.size(); ++li) {
    std::string_view code = px::loc_languages[li];
    gs.current_mod = std::string(code);
    px::rebuild_text_pictures(gs, loc, maker);

    double px0 = 16 + double(li % cols) * (panel_w + 16);
    double py0 = 16 + double(li / cols) * (panel_h + 12);
    gfx->draw_rectangle(px0, py0, px0 + panel_w, py0 + panel_h, px::gfx::c_white, 1);
    text.set_language("en");
    int name = maker._text_to_sprite(code, 22, px::text::style_bold, 0);
    maker.text_sprite_align(name, 0, 0);
    gfx->draw_sprite_ext(name, 0, px0 + 8, py0 + 8, 1, 1, 0, make_colour(30, 30, 30), 1);

    for (std::size_t ln = 0; ln < lines.size(); ++ln) {
      double x = px0 + label_w;
      double y = py0 + panel_pad + double(ln) * (cell_h + gap);
      for (int i : lines[ln]) {
        const auto& row = px::text_picture_rows[std::size_t(i)];
        int spr = gs.spr_text[std::size_t(i)];
        // The row's limit: its width, and for shrunk rows its height too (grey frame).
        double box_h = row.fit ? row.height : cell_h;
        double by = y + (cell_h - box_h) / 2;
        gfx->draw_rectangle(x, by, x + row.width, by + box_h,
                            row.fit ? make_colour(150, 150, 150) : make_colour(205, 205, 205), 1,
                            true, 1);
        // Drawn from its centre, as the screens draw it.
        gfx->draw_sprite_ext(spr, 0, x + row.width / 2.0, y + cell_h / 2.0, 1, 1, 0,
                             tint_of(row.key), 1);
        if (gfx->sprite_width(spr) > row.width ||
            (row.fit && gfx->sprite_height(spr) > row.height)) {
          std::fprintf(stderr, "%s %s: larger than its box\n", std::string(code).c_str(),
                       std::string(row.key).c_str());
          ++problems;
        }
        x += row.width + gap;
      }
    }
    gfx->flush();
    gfx->sprite_delete(name);
  }
  gfx->pop_target();
  gfx->flush();
  if (!gfx->surface_save_png(sheet, 0, 0, sheet_w, sheet_h, argv[1], error)) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (int spr : gs.spr_text) gfx->sprite_delete(spr);
  gfx->surface_free(sheet);
  return problems == 0 ? 0 : 1;
}
