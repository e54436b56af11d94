// Every button of a screen lies whole inside the visible area, on every window shape the game
// fits (4:3 up to 21:9): a button cut by the screen's edge is one a child cannot see or hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/ui/btn.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "test_support.hpp"

namespace px {
namespace {

bool settled(test::game_harness& run, const std::string& screen) {
  return run.run_until_screen(screen, 60 * 10) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 60 * 5) >= 0;
}

// The drawn rectangle of every button against the visible area, in layout units.
void expect_buttons_whole(test::game_harness& run, const std::string& where) {
  auto& r = run.gfx();
  const auto& gs = run.c().gs;
  const double left = gs.view_x, right = gs.view_x_end, top = gs.view_y,
               bottom = gs.view_y + gs.game_height;
  int seen = 0;
  for (auto* b : run.w().all<btn>()) {
    if (b->sprite_index < 0 || !r.sprite_exists(b->sprite_index)) continue;
    const double sx = std::abs(b->image_xscale), sy = std::abs(b->image_yscale);
    const double x0 = b->x - r.sprite_xorigin(b->sprite_index) * sx;
    const double y0 = b->y - r.sprite_yorigin(b->sprite_index) * sy;
    const double x1 = x0 + r.sprite_width(b->sprite_index) * sx;
    const double y1 = y0 + r.sprite_height(b->sprite_index) * sy;
    ++seen;
    EXPECT_TRUE(x0 >= left - 0.5 && x1 <= right + 0.5 && y0 >= top - 0.5 && y1 <= bottom + 0.5)
        << where << ": " << b->type_name() << " at (" << b->x << ", " << b->y << ") spans (" << x0
        << ", " << y0 << ") - (" << x1 << ", " << y1 << "), the screen shows (" << left << ", "
        << top << ") - (" << right << ", " << bottom << ")";
  }
  EXPECT_GT(seen, 0) << where << ": no button";
}

TEST(button_layout, every_button_is_whole_on_screen_from_4_3_to_21_9) {
  // Only the shape counts for the layout; small windows keep software GL quick.
  const test::window_size windows[] = {{400, 300}, {320, 200}, {320, 180}, {400, 180}, {420, 180}};
  for (const auto& size : windows) {
    const std::string shape = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(shape);
    test::temp_dir d;
    auto s = test::menu_setup(d.path(), {{"completed", {{"fox", 1}}}});
    s.window = size;
    test::game_harness run(s);
    ASSERT_TRUE(run.ok()) << run.error();
    ASSERT_TRUE(test::reach_menu(run));
    expect_buttons_whole(run, shape + " menu");
    std::string error;
    ASSERT_TRUE(run.open_scene("fox", error)) << error;
    ASSERT_TRUE(settled(run, "coloring"));
    run.frames(20);
    expect_buttons_whole(run, shape + " coloring");
    ASSERT_TRUE(run.open_scene("sc_dogs", error)) << error;
    ASSERT_TRUE(settled(run, "scenarios_preview"));
    expect_buttons_whole(run, shape + " story preview");
    for (const int screen : {int(rm_pixters), int(rm_parental)}) {
      room_goto_ext(run.c(), screen, 0, 1);
      ASSERT_GE(run.run_until([&] { return run.w().current_screen() == screen && run.count<swap_room>() == 0; },
                              600),
                0);
      run.frames(10);
      expect_buttons_whole(run, shape + " " + run.screen());
    }
  }
}

}  // namespace
}  // namespace px
