// View fitting over window shapes, and widgets that hug the visible left edge.
#include "game/core/view_fit.hpp"

#include <gtest/gtest.h>

#include "game/core/game_context.hpp"

namespace px {
namespace {

TEST(view_fit, fits_the_reference_area_into_every_window_shape) {
  struct row {
    double win_w, win_h;
    double game_w, game_h, view_x, view_y, port_w, port_h;
  };
  const row rows[] = {
      {1024, 575, 1024, 575, 0, 0, 1024, 575},
      {1920, 1080, 1024, 576, 0, -0.5, 1920, 1080},          // just under the reference ratio
      {2400, 1080, 1277.778, 575, -126.889, 0, 2400, 1080},  // wide phone
      {1080, 2400, 1277.778, 575, -126.889, 0, 2400, 1080},  // held upright: same fitting
      {3000, 1000, 1440, 575, -208, 0, 2504.348, 1000},      // clamped: bars left and right
      {800, 800, 1024, 800, 0, -112.5, 800, 625},            // clamped: bars above and below
      {1024, 768, 1024, 768, 0, -96.5, 1024, 768},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.win_w) + "x" + std::to_string(r.win_h));
    const auto f = fit_view(r.win_w, r.win_h);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->game_width, r.game_w, 0.001);
    EXPECT_NEAR(f->game_height, r.game_h, 0.001);
    EXPECT_NEAR(f->view_x, r.view_x, 0.001);
    EXPECT_NEAR(f->view_y, r.view_y, 0.001);
    EXPECT_NEAR(f->port_w, r.port_w, 0.001);
    EXPECT_NEAR(f->port_h, r.port_h, 0.001);
    // Always centred on the reference area.
    EXPECT_NEAR(f->view_x + f->game_width / 2, 512, 1e-9);
    EXPECT_NEAR(f->view_y + f->game_height / 2, 287.5, 1e-9);
  }
  EXPECT_FALSE(fit_view(0, 575));
  EXPECT_FALSE(fit_view(575, 0));
}

class fixed_entity final : public entity {
 public:
  const char* type_name() const override { return "fixed_entity"; }
  void on_end_step() override { fix_pos(*this); }
};

TEST(view_fit, window_without_size_keeps_the_fitting_and_fix_pos_follows_the_left_edge) {
  game_context c;
  world w;
  c.set_world(w);
  auto plat = make_headless_platform(2400, 1080);
  c.set_platform(*plat);
  input_state input;
  c.set_input(input);

  ASSERT_TRUE(setup_view(c));
  EXPECT_NEAR(c.gs.view_x_end, 1024 + 126.889, 0.001);
  EXPECT_NEAR(c.gs.display_w, 2400, 1e-9);
  EXPECT_TRUE(c.view_fitted);
  // Touches convert through the new fitting: the window's centre is the reference centre.
  double lx = 0, ly = 0;
  input.mapping().to_layout(1200, 540, lx, ly);
  EXPECT_NEAR(lx, 512, 1e-6);
  EXPECT_NEAR(ly, 287.5, 1e-6);

  // Created at the visible centre as measured from the left edge: stays at 512.
  auto& e = w.create<fixed_entity>(c.gs.game_width / 2, 100);
  w.run_frame();
  EXPECT_NEAR(e.x, 512, 1e-9);

  const double before = c.gs.game_width;
  plat->set_window_size(0, 1080);
  EXPECT_FALSE(setup_view(c));
  EXPECT_EQ(c.gs.game_width, before);
  w.run_frame();
  EXPECT_NEAR(e.x, 512, 1e-9);
}

}  // namespace
}  // namespace px
