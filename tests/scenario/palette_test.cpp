// The palette panel as a child uses it: picking a colour, closed colours, the page switches and
// their slide, the opening animation of a newly found colour, and the introduction's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/coloring/paint_btn_switch.hpp"
#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_flight.hpp"
#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "game_harness.hpp"
#include "recorders.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;
using test::recorded_voices;
using test::recorded_effects;


// Stands in for the pixters layer's flying pixter, known to the panel by its type name.
class fake_flying_pixter final : public paint_flight {
 public:
  const char* type_name() const override { return "paint_pixter"; }
  void on_draw() override {}
};

// "fox" on the colouring screen at one pixel per layout unit, with only `open` colours open.
class palette : public ::testing::Test {
 protected:
  // Writes the save before the harness is built, so the game starts with these colours. It then
  // plays on to the settled colouring screen and refreshes `frame`. An empty `open` leaves all 36
  // colours closed.
  void open_fox(const std::vector<int>& open) {
    json colors = json::array();
    // In the saved list "1" means closed and "0" open: open_fox({20}) gives 35 times "1" and a "0"
    // at index 20.
    for (int i = 0; i < 36; ++i) colors.push_back("1");
    for (int i : open) colors[static_cast<std::size_t>(i)] = "0";
    std::string error;
    ASSERT_TRUE(test::game_store().save(d.path() / "setting.json",
                                        json{{"lang", "en"}, {"pixt_intro", 0}, {"colors", colors}},
                                        error))
        << error;
    test::game_setup s;
    s.data_dir = d.path();
    s.window = test::full_window;
    s.seed = 3;
    s.analytics_log = d.path() / "events.jsonl";
    // The recorders go in through this hook while the harness is being set up, so they also catch
    // the screen's own first line and sounds.
    s.prepare = [this](test::game_harness& h) {
      h.c().set_voices(voices);
      h.c().set_effects(effects);
    };
    run = std::make_unique<test::game_harness>(s);
    ASSERT_TRUE(run->ok()) << run->error();
    ASSERT_GE(run->run_until_screen("menu", 600), 0);
    ASSERT_TRUE(run->open_scene("fox", error)) << error;
    // The colouring screen can be current while the swap_room of the transition still exists, so
    // both conditions are needed. A negative result means the 300 frames ran out.
    ASSERT_GE(run->run_until(
                  [&] { return run->screen() == "coloring" && run->count<swap_room>() == 0; }, 300),
              0);
    frame = run->first<paint_frame>();
    ASSERT_NE(frame, nullptr);
  }

  // Throws when no button has this index, so a missing button fails the test instead of giving a
  // null pointer to work with.
  paint_color& button(int ind) {
    for (auto* b : run->w().all<paint_color>())
      if (b->ind == ind) return *b;
    throw std::runtime_error("no button " + std::to_string(ind));
  }
  paint_btn_switch& switch_of(int dir) {
    for (auto* b : run->w().all<paint_btn_switch>())
      if (b->dir == dir) return *b;
    throw std::runtime_error("no switch");
  }
  std::uint32_t draw_col() { return run->c().gs.draw_col; }
  // Returns the parameters as compact JSON text, in the order they were logged, so tests compare
  // whole events as strings.
  std::vector<std::string> colour_events() {
    std::vector<std::string> out;
    for (auto& j : run->analytics())
      if (j["name"] == "other" && j["params"].dump().find("coloring_tap_btn") != std::string::npos)
        out.push_back(j["params"].dump());
    return out;
  }
  // The count runs from the start of the game, so a test compares it with a value taken earlier.
  int picks() {
    return static_cast<int>(
        std::count(effects.names.begin(), effects.names.end(), cue::paint_pick));
  }

  test::temp_dir d;
  recorded_voices voices;
  recorded_effects effects;
  // Declared after the folder and the recorders, so it is destroyed before them and the game never
  // outlives what it writes to.
  std::unique_ptr<test::game_harness> run;
  // Not owned: it points into the world of `run` and is stale after run.reset() until the next
  // open_fox.
  paint_frame* frame = nullptr;
};

TEST_F(palette, the_screen_opens_on_the_page_of_the_only_open_colour) {
  struct page_case {
    int open;
    double offset;
    int prev_grey, next_grey;
  };
  // Colour 20 lies on page 1, so the panel starts at -215 with the next switch grey. Colour 4 lies
  // on page 0, so it starts at 0 with the previous switch grey.
  for (const page_case pc : {page_case{20, -215, 0, 1}, page_case{4, 0, 1, 0}}) {
    SCOPED_TRACE(pc.open);
    open_fox({pc.open});
    const auto colour = draw_colors_list()[static_cast<std::size_t>(pc.open)];
    EXPECT_EQ(draw_col(), colour);
    EXPECT_EQ(frame->offset, pc.offset);
    EXPECT_EQ(frame->xx_move_finish, pc.offset);
    // A `cnt` of 1 is the resting state; a running slide holds a value below it.
    EXPECT_EQ(frame->cnt, 1) << "no slide";
    EXPECT_EQ(switch_of(-1).desatur, pc.prev_grey);
    EXPECT_EQ(switch_of(1).desatur, pc.next_grey);
    int selected = 0;
    for (auto* b : run->w().all<paint_color>()) {
      selected += b->selected;
      EXPECT_EQ(b->x, b->xx_start + pc.offset);
      // True when the button's page is the one on show: at offset -215 page 1 is shown and page 0
      // hidden, at offset 0 the reverse. Hidden buttons must not take touches either.
      const bool shown = (b->page == 1) == (pc.offset != 0);
      EXPECT_EQ(b->visible, shown) << b->ind;
      EXPECT_EQ(b->mt_enable, shown ? 1 : 0) << b->ind;
    }
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(button(pc.open).selected);
    EXPECT_TRUE(colour_events().empty()) << "choosing the starting colour is no tap";
    // Ends this game before the next round. Otherwise open_fox would build the second harness on
    // the same folder while the first still lives, since the assignment destroys the old one last.
    run.reset();
  }
}

TEST_F(palette, taps_on_closed_selected_and_open_colours) {
  open_fox({0, 1});
  const std::uint32_t first = draw_col();
  // Either open colour may be the starting one, so the roles are read from the game: if it began
  // with colour 0, `other` is 1 and `selected` is 0.
  const int other = first == draw_colors_list()[0] ? 1 : 0;
  const int selected = 1 - other;
  const auto picks_before = picks();
  voices.lines.clear();  // the screen's own first line

  run->tap(button(2).x, button(2).y);  // closed
  EXPECT_EQ(voices.lines, std::vector<std::string>{"coloring_blocked_color_1 0"});
  EXPECT_EQ(draw_col(), first);
  EXPECT_TRUE(button(selected).selected);
  EXPECT_FALSE(button(2).selected);

  // Choosing the same colour again is no pick: neither an event nor the pick sound may follow.
  run->tap(button(selected).x, button(selected).y);  // already selected
  EXPECT_EQ(draw_col(), first);
  EXPECT_TRUE(colour_events().empty());
  EXPECT_EQ(picks(), picks_before);

  // While a pixter flies, neither colours nor switches react.
  auto& pixter = run->w().create<fake_flying_pixter>(0, 0);
  run->tap(button(other).x, button(other).y);
  // This is the place of the next switch. Had it reacted, `cnt` would have dropped below 1 or the
  // offset left 0.
  run->tap(955, 520);
  run->frames(12);
  EXPECT_EQ(draw_col(), first);
  EXPECT_EQ(frame->cnt, 1);
  EXPECT_EQ(frame->offset, 0);
  run->w().destroy(pixter);

  // The same tap as during the flight now works, which shows that the flying pixter alone held it
  // back.
  run->tap(button(other).x, button(other).y);
  const auto colour = draw_colors_list()[static_cast<std::size_t>(other)];
  EXPECT_EQ(draw_col(), colour);
  EXPECT_TRUE(button(other).selected);
  EXPECT_FALSE(button(selected).selected);
  EXPECT_EQ(picks(), picks_before + 1);
  EXPECT_EQ(run->logged("color select " + std::to_string(colour)), 1);
  const std::string name = other == 0 ? "indigo" : "violet";
  EXPECT_EQ(colour_events(), std::vector<std::string>{R"({"coloring_tap_btn":{"fox":{"color":")" +
                                                      name + R"("}}})"});
  // Still just the line of the closed colour: none of the later taps made the narrator speak.
  EXPECT_EQ(voices.lines.size(), 1u);
}

TEST_F(palette, the_switches_slide_in_11_then_7_then_6_frames_and_grey_toward_the_page) {
  open_fox({0});
  struct slide_case {
    double x;  // the switch tapped
    double to;
    int frames;
  };
  // The rows depend on their order, as each slide starts from the page the one before it reached
  // and the first ones take longer.
  for (const slide_case sc : {slide_case{955, -215, 11}, slide_case{820, 0, 7},
                              slide_case{955, -215, 6}, slide_case{820, 0, 6}}) {
    SCOPED_TRACE(sc.frames);
    run->tap(sc.x, 520);
    // Waits out the squeeze of the tapped switch, so the frame count below covers the slide alone.
    ASSERT_GE(run->run_until([&] { return frame->cnt < 1; }, 20), 0)
        << "the squeeze, then the slide";
    EXPECT_EQ(frame->cnt, 0);
    // The greys already follow the target page when the slide begins: heading for -215 the next
    // switch is 1 and the previous one 0.
    EXPECT_EQ(switch_of(1).desatur, sc.to == -215 ? 1 : 0);
    EXPECT_EQ(switch_of(-1).desatur, sc.to == 0 ? 1 : 0);
    EXPECT_EQ(run->run_until([&] { return frame->cnt >= 1; }, 30), sc.frames);
    EXPECT_EQ(frame->offset, sc.to);
    EXPECT_EQ(button(0).x, button(0).xx_start + sc.to);
  }
  // A greyed switch does nothing: the panel shows page 0, the previous switch is grey.
  run->tap(820, 520);
  run->frames(15);
  EXPECT_EQ(frame->cnt, 1);
  EXPECT_EQ(frame->offset, 0);
}

TEST_F(palette, a_slide_turned_back_halfway_mirrors_its_progress_and_returns) {
  open_fox({0});
  frame->set_move(0, -215);
  run->frames(1);
  // Stops at the first frame with a progress of 0.3 or more; the two asserts below make sure the
  // slide is really under way.
  for (int i = 0; i < 20 && frame->cnt < 0.3; ++i) run->frames(1);
  // Both values are copied first, because set_move rewrites the progress.
  const double c = frame->cnt, at = frame->offset;
  ASSERT_GT(c, 0);
  ASSERT_LT(c, 1);
  frame->set_move(-215, 0);
  EXPECT_DOUBLE_EQ(frame->cnt, 1 - c);
  // With c = 0.3 the panel stood at -64.5. Mirrored to 0.7 on the way back, -215 + 215 * 0.7 is
  // again -64.5, so nothing jumps.
  EXPECT_DOUBLE_EQ(-215 + 215 * frame->cnt, at) << "it turns back from where it is";
  EXPECT_GE(run->run_until([&] { return frame->cnt >= 1; }, 30), 1);
  EXPECT_EQ(frame->offset, 0);

  // The rule itself, at the numbers of the example.
  frame->set_move(0, -215);
  frame->cnt = 0.3;
  frame->set_move(-215, 0);
  EXPECT_DOUBLE_EQ(frame->cnt, 0.7);
}

TEST_F(palette, the_opening_animation_ends_by_selecting_the_colour_with_its_event) {
  open_fox({0});
  auto& b = button(5);
  ASSERT_EQ(b.unlock, 0);
  // Starts the opening by hand on a closed colour. Nine frames bring the counter above 0.9 with
  // the colour still closed; the tenth opens it, resets the counter to 0 and selects the colour.
  b.unl_counter = paint_color::opening_start;
  run->frames(9);
  EXPECT_EQ(b.unlock, 0);
  EXPECT_GT(b.unl_counter, 0.9);
  EXPECT_TRUE(colour_events().empty());
  run->frames(1);
  EXPECT_EQ(b.unlock, 1);
  EXPECT_EQ(b.unl_counter, 0);
  EXPECT_TRUE(b.selected);
  EXPECT_FALSE(button(0).selected);
  EXPECT_EQ(draw_col(), draw_colors_list()[5]);
  EXPECT_EQ(colour_events(),
            std::vector<std::string>{R"({"coloring_tap_btn":{"fox":{"color":"light_red"}}})"});
}

TEST_F(palette, a_colour_picked_on_the_panel_is_the_colour_a_tapped_region_takes) {
  open_fox({0, 10});
  run->tap(button(10).x, button(10).y);
  const auto green = draw_colors_list()[10];
  ASSERT_EQ(draw_col(), green);
  auto* s = run->first<paint_scene>();
  ASSERT_NE(s, nullptr);
  // A point of the picture that lies on a region.
  int region = -1;
  double px = 0, py = 0;
  // Scans a coarse grid and stops both loops at the first hit. px and py keep the point, because x
  // has already moved on when the loop ends.
  for (double y = 200; y < 520 && region < 0; y += 37)
    for (double x = 80; x < 700 && region < 0; x += 41)
      if ((region = s->hit_test(x, y)) >= 0) px = x, py = y;
  ASSERT_GE(region, 0);
  run->tap(px, py);
  EXPECT_EQ(run->state_at("entities.paint_scene.0.colors")[static_cast<std::size_t>(region)],
            green);
}

TEST_F(palette, the_introduction_panel_is_one_page_of_21_without_switches_or_dots) {
  open_fox({});
  // The ordinary panel is removed first, so that the counts below see the introduction's buttons
  // alone.
  for (auto* b : run->w().all<paint_color>()) run->w().destroy(*b);
  for (auto* b : run->w().all<paint_btn_switch>()) run->w().destroy(*b);
  // Cleared so that the check for 0 further down proves that building this panel selects no
  // colour.
  run->c().gs.draw_col = 0;
  create_intro_palette_panel(run->c(), *frame);
  const auto buttons = run->w().all<paint_color>();
  ASSERT_EQ(buttons.size(), 21u);
  // Three columns 69 apart and seven rows 61 apart: index 20 is 6 * 3 + 2, so column 2 and row 6,
  // at x 955 and y 518.
  EXPECT_EQ(buttons[20]->x, 817 + 69 * 2);
  EXPECT_EQ(buttons[20]->y, 152 + 61 * 6);
  for (auto* b : buttons) {
    EXPECT_EQ(b->page, 0);
    EXPECT_EQ(b->unlock, 0);
    EXPECT_EQ(b->selected, 0);
    b->visible = false;  // the introduction shows its buttons after the zoom-out
  }
  EXPECT_EQ(run->count<paint_btn_switch>(), 0u);
  EXPECT_FALSE(frame->show_dots);
  EXPECT_EQ(draw_col(), 0u);
  run->frames(2);
  // Two frames have passed, so the panel's own steps had their chance to show the buttons again
  // and left them hidden.
  for (auto* b : buttons) EXPECT_FALSE(b->visible) << "left to the introduction";
}

}  // namespace
}  // namespace px
