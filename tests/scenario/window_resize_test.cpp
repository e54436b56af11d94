// A window resized while a screen shows (dragged, or F11): the view is fitted to the new shape
// at once and the screen under way lays itself out as a screen opened at that size would,
// dialogs and the parents' gate included; taps land where things are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/parental/btn_gallery.hpp"
#include "game/ui/btnParental.hpp"
#include "game/ui/dlg.hpp"
#include "game/ui/dlg_btn.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {

using nlohmann::json;

TEST(window_resize, the_view_is_fitted_to_the_new_shape_at_once_and_taps_follow_it) {
  test::temp_dir d;
  test::game_setup s;
  s.data_dir = d.path() / "data";
  s.window = test::full_window;
  // No pack known offline for the device's language: the language screen waits.
  s.device_lang = "de";
  s.network = "off";
  test::game_harness run(s);
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_GE(run.run_until_screen("langSel", 600), 0);

  struct row {
    int win_w, win_h;
    double game_w, game_h, port_w, port_h;
  };
  const row rows[] = {
      {2048, 1150, 1024, 575, 2048, 1150},     // a high-density screen: twice the pixels
      {1024, 1024, 1024, 800, 1024, 800},      // square: as tall as the view goes, bars above and below
      {3000, 1000, 1440, 575, 2504.35, 1000},  // wider than the widest view: bars beside it
      {1200, 540, 1277.78, 575, 1200, 540},    // wide
      {1024, 575, 1024, 575, 1024, 575},       // back
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.win_w) + "x" + std::to_string(r.win_h));
    run.c().plat().set_window_size(r.win_w, r.win_h);
    run.frames(2);
    EXPECT_EQ(run.screen(), "langSel");
    EXPECT_NEAR(run.state_at("game_state.game_width").get<double>(), r.game_w, 0.01);
    EXPECT_NEAR(run.state_at("game_state.game_height").get<double>(), r.game_h, 0.01);
    EXPECT_NEAR(run.state_at("game_state.display_w").get<double>(), r.port_w, 0.5);
    EXPECT_NEAR(run.state_at("game_state.display_h").get<double>(), r.port_h, 0.5);
    const auto img = run.window_image();
    EXPECT_EQ(img.width, r.win_w);
    EXPECT_EQ(img.height, r.win_h);
    // The window's centre is the reference centre, the image's corner the view's corner.
    double lx = 0, ly = 0;
    const auto& m = run.c().input().mapping();
    m.to_layout(r.win_w / 2.0, r.win_h / 2.0, lx, ly);
    EXPECT_NEAR(lx, 512, 1);
    EXPECT_NEAR(ly, 287.5, 1);
    m.to_layout((r.win_w - r.port_w) / 2, (r.win_h - r.port_h) / 2, lx, ly);
    EXPECT_NEAR(lx, run.state_at("game_state.view_x").get<double>(), 1);
    EXPECT_NEAR(ly, run.state_at("game_state.view_y").get<double>(), 1);
  }

  // Bars are black; the picture between them is drawn.
  run.c().plat().set_window_size(1024, 1024);
  run.frames(2);
  EXPECT_EQ(run.pixel(512, 50), (std::array<int, 3>{0, 0, 0}));
  EXPECT_NE(run.pixel(512, 512), (std::array<int, 3>{0, 0, 0}));
}

// Two games walk the same way through the screens in lock step: one opens every screen at the
// first size and is resized to the second on each, the other runs at the second size all along.
// After each resize both must show the same: every entity in the same place, the same pixels.
// Resized back, the first game stands as it stood before.
struct lock_step {
  test::game_harness& moved;
  test::game_harness& fixed;
  test::window_size from, to;

  void frames(int n) {
    moved.frames(n);
    fixed.frames(n);
  }
  // Both on the screen, no transition left.
  bool settle(const std::string& screen) {
    for (int i = 0; i < 900; ++i) {
      auto done = [&](test::game_harness& g) {
        return g.screen() == screen && g.count<swap_room>() == 0;
      };
      if (done(moved) && done(fixed)) return true;
      frames(1);
    }
    return false;
  }
  // The same action in each game, each with its own entities' places.
  void both(const std::function<void(test::game_harness&)>& act) {
    act(moved);
    act(fixed);
  }

  static json places(test::game_harness& g) {
    json out = json::object();
    for (auto& [type, list] : g.state()["entities"].items()) {
      for (const auto& e : list) out[type].push_back({e["x"], e["y"]});
    }
    return out;
  }
  static void expect_same_places(const json& got, const json& want, const std::string& where) {
    for (auto& [type, list] : got.items()) EXPECT_TRUE(want.contains(type)) << where << ": " << type;
    for (auto& [type, list] : want.items()) {
      ASSERT_TRUE(got.contains(type)) << where << ": no " << type;
      ASSERT_EQ(got[type].size(), list.size()) << where << ": " << type;
      for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_NEAR(got[type][i][0].get<double>(), list[i][0].get<double>(), 0.5)
            << where << ": " << type << " " << i << " x";
        EXPECT_NEAR(got[type][i][1].get<double>(), list[i][1].get<double>(), 0.5)
            << where << ": " << type << " " << i << " y";
      }
    }
  }
  // Share of pixels that differ clearly between the two windows.
  double differing_pixels() {
    const auto a = moved.window_image();
    const auto b = fixed.window_image();
    if (a.width != b.width || a.height != b.height) return 1;
    std::size_t off = 0, all = 0;
    for (std::size_t k = 0; k + 3 < a.pixels.size(); k += 4) {
      ++all;
      for (int ch = 0; ch < 3; ++ch) {
        if (std::abs(int(a.pixels[k + ch]) - int(b.pixels[k + ch])) > 40) {
          ++off;
          break;
        }
      }
    }
    return all ? double(off) / double(all) : 1;
  }

  void check(const std::string& where) {
    SCOPED_TRACE(where);
    const json before = places(moved);
    moved.c().plat().set_window_size(to.w, to.h);
    frames(2);
    for (const char* k : {"game_state.game_width", "game_state.game_height", "game_state.view_x",
                          "game_state.view_y", "game_state.display_w", "game_state.display_h"}) {
      EXPECT_NEAR(moved.state_at(k).get<double>(), fixed.state_at(k).get<double>(), 0.01) << k;
    }
    expect_same_places(places(moved), places(fixed), where + " resized");
    EXPECT_LT(differing_pixels(), 0.01);
    moved.c().plat().set_window_size(from.w, from.h);
    frames(2);
    expect_same_places(places(moved), before, where + " resized back");
  }
};

void walk_the_screens(test::window_size from, test::window_size to) {
  test::temp_dir d;
  auto setup = [&](const char* name, test::window_size size) {
    auto s = test::menu_setup(d.path() / name);
    s.window = size;
    s.seed = 7;
    s.network = "off";
    return s;
  };
  test::game_harness moved(setup("moved", from));
  test::game_harness fixed(setup("fixed", to));
  ASSERT_TRUE(moved.ok()) << moved.error();
  ASSERT_TRUE(fixed.ok()) << fixed.error();
  lock_step run{moved, fixed, from, to};
  ASSERT_TRUE(run.settle("menu"));
  run.frames(30);
  run.check("menu");

  run.both([](test::game_harness& g) { g.close_window(); });
  run.frames(40);
  run.check("exit dialog");
  ASSERT_EQ(moved.count<dlg>(), 1u);
  // "No" is the left one of its two buttons.
  run.both([](test::game_harness& g) {
    const dlg_btn* no = nullptr;
    for (const auto* b : g.w().all<dlg_btn>())
      if (!no || b->x < no->x) no = b;
    ASSERT_NE(no, nullptr);
    g.tap(no->x, no->y);
  });
  run.frames(10);
  ASSERT_EQ(moved.count<dlg>(), 0u) << "\"no\" missed after the resizes";

  // After a resize and back, the parents' button still answers where it is drawn.
  run.both([](test::game_harness& g) {
    auto* b = g.first<btnParental>();
    ASSERT_NE(b, nullptr);
    g.tap(b->x, b->y);
  });
  run.frames(40);
  ASSERT_NE(moved.first<captcha>(), nullptr);
  run.check("parents' gate");
  run.both([](test::game_harness& g) {
    const int answer = g.first<captcha>()->num3;
    for (auto* b : g.w().all<capBtn>())
      if (b->number == answer) g.tap(b->x, b->y);
  });
  ASSERT_TRUE(run.settle("parental"));
  run.frames(20);
  run.check("parents' area");

  run.both([](test::game_harness& g) {
    auto* b = g.first<btn_gallery>();
    ASSERT_NE(b, nullptr);
    g.tap(b->x, b->y);
  });
  ASSERT_TRUE(run.settle("gallery"));
  run.frames(20);
  run.check("gallery");

  run.both([](test::game_harness& g) {
    std::string error;
    EXPECT_TRUE(g.open_scene("fox", error)) << error;
  });
  ASSERT_TRUE(run.settle("coloring"));
  run.frames(30);
  run.check("colouring");

  run.both([](test::game_harness& g) {
    std::string error;
    EXPECT_TRUE(g.open_scene("sc_dogs", error)) << error;
  });
  ASSERT_TRUE(run.settle("scenarios_preview"));
  run.frames(20);
  run.check("story's pages");
  run.both([](test::game_harness& g) { g.tap(512, 210); });
  ASSERT_TRUE(run.settle("scenarios"));
  run.frames(30);
  run.check("story page");

  for (const int screen : {int(rm_pixters), int(rm_rest)}) {
    run.both([&](test::game_harness& g) { room_goto_ext(g.c(), screen, 0, 1); });
    ASSERT_TRUE(run.settle(screen_name(screen)));
    run.frames(20);
    run.check(screen_name(screen));
  }
}

// 16:9 to 21:9 (the view grows sideways) and to 4:3 (it grows up and down).
TEST(window_resize, every_screen_lays_itself_out_again_when_the_window_gets_wider) {
  walk_the_screens({320, 180}, {420, 180});
}

TEST(window_resize, every_screen_lays_itself_out_again_when_the_window_gets_taller) {
  walk_the_screens({320, 180}, {320, 250});
}

}  // namespace
}  // namespace px
