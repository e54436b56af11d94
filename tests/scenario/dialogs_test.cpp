// The dialogs as a child meets them (the exit question on the menu's back key, no internet,
// the first-run language failure) and the app controller's greetings and text pictures.
#include "game/ui/dialogs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "game/agegate/age_input_list.hpp"
#include "game/content/languages.hpp"
#include "game/core/app_control.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/core/swap_room.hpp"
#include "game/ui/btn_close.hpp"
#include "game/ui/dlg.hpp"
#include "game/ui/dlg_btn.hpp"
#include "game/ui/dlg_pic.hpp"
#include "game/ui/dlg_text.hpp"
#include "game/ui/screen_locker.hpp"
#include "game_harness.hpp"
#include "runtime/gfx/renderer.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Two layout units a pixel: taps land where they are aimed.
constexpr test::window_size half_window{512, 288};
constexpr double cx = 512, cy = 287.5;  // the visible centre on a 16:9 window
// Outside every frame, inside the dimmed area.
constexpr double dim_x = 1000, dim_y = 560;

// Writes the settings before the game starts, because they decide the first screen: pixt_intro 0
// leads to the menu, 1 to the pixters' introduction. The check is an EXPECT since an ASSERT cannot
// be used in a function that returns a value.
test::game_setup menu_setup(const test::temp_dir& d, test::window_size win = half_window,
                            int pixt_intro = 0) {
  std::string error;
  EXPECT_TRUE(test::game_store().save(d.path() / "setting.json",
                                      json{{"lang", "en"}, {"pixt_intro", pixt_intro}}, error))
      << error;
  test::game_setup s;
  s.data_dir = d.path();
  s.window = win;
  s.seed = 7;
  s.analytics_log = d.path() / "analytics.jsonl";
  return s;
}

// Waits in two steps because the screen's name changes while the transition is still running.
// Without the second wait a test could press a key or tap during the fade, when the back key does
// nothing.
bool settled(test::game_harness& run, const char* screen) {
  return run.run_until_screen(screen, 900) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 120) >= 0;
}

// On the menu, past the frames in which its back key is not yet taken.
bool reach_menu_with_back_key(test::game_harness& run) {
  if (!run.ok() || !settled(run, "menu")) return false;
  run.frames(31);
  return true;
}

// The position passed in does not matter, as the dialog centres itself within the frame run here.
// The reference belongs to the world and must not be used once the dialog has closed.
dlg& open(test::game_harness& run, const std::string& name) {
  dlg& d = open_dialog(run.c(), name, 0, 0);
  run.frames(1);  // shown, with its contents
  return d;
}

// Nothing of any dialog is left, and the game goes on.
void expect_all_closed(test::game_harness& run) {
  // Each kind of part is counted separately, so a single leftover is named by the line that fails.
  // A leftover locker would matter most, as it goes on taking the taps meant for the screen below.
  EXPECT_EQ(run.count<dlg>(), 0u);
  EXPECT_EQ(run.count<dlg_btn>(), 0u);
  EXPECT_EQ(run.count<dlg_text>(), 0u);
  EXPECT_EQ(run.count<dlg_pic>(), 0u);
  EXPECT_EQ(run.count<screen_locker>(), 0u);
  EXPECT_EQ(run.count<btn_close>(), 0u);
  EXPECT_FALSE(run.ended());
}

void press_back(test::game_harness& run) {
  run.back_key();
  run.frames(3);  // the pool hands the key over a frame later
}

TEST(dialogs, the_menus_back_key_asks_before_leaving_and_a_second_press_ends_the_game) {
  enum class answer { back_key, dim, no_button, ok_button };
  // Each answer starts a new game in a new folder, since two of the four end the run. The trace
  // shows the answer as its number: 0 is the back key, 3 the OK button.
  for (const answer a : {answer::back_key, answer::dim, answer::no_button, answer::ok_button}) {
    SCOPED_TRACE(static_cast<int>(a));
    test::temp_dir d;
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_with_back_key(run));
    // Taken before the question is asked, so the comparison after the end covers all that the
    // dialog and the exit might write.
    const auto settings_before = test::read_file(run.paths().settings());

    press_back(run);
    ASSERT_EQ(run.count<dlg>(), 1u);
    const dlg& shown = *run.first<dlg>();
    EXPECT_EQ(shown.name, "exit");
    EXPECT_EQ(shown.sprite_index, cached_sprite(run.c(), "spr_dlg"));
    EXPECT_DOUBLE_EQ(shown.image_xscale, 0.9);
    EXPECT_EQ(run.count<btn_close>(), 0u) << "the exit question has no close button";
    EXPECT_EQ(run.count<dlg_btn>(), 2u);
    EXPECT_EQ(run.count<dlg_text>(), 1u);

    switch (a) {
      case answer::back_key:
        press_back(run);
        break;
      case answer::dim:
        run.tap(dim_x, dim_y);
        break;
      case answer::no_button:
        // The two buttons lie 110 units to either side of the centre, No at x 402 and OK at x 622.
        // The ten frames leave room for the squeeze that comes before a button's action; the dim
        // area needs no such wait.
        run.tap(cx - 110, cy + 60);
        run.frames(10);
        break;
      case answer::ok_button:
        run.tap(cx + 110, cy + 60);
        run.frames(10);
        break;
    }
    // A second back key counts as a yes, like OK, while a tap on the dim area counts as a no.
    if (a == answer::back_key || a == answer::ok_button) {
      EXPECT_TRUE(run.ended());
      EXPECT_EQ(run.state_at("sound.playing"), json::array()) << "the sound is stopped";
      EXPECT_EQ(test::read_file(run.paths().settings()), settings_before)
          << "nothing was left to write";
    } else {
      expect_all_closed(run);
      press_back(run);
      EXPECT_EQ(run.count<dlg>(), 1u) << "the question can be asked again";
    }
  }
}

TEST(dialogs, no_internet_is_hidden_for_a_frame_and_closes_four_ways) {
  enum class way { close_button, ok_button, dim, back_key };
  for (const way w : {way::close_button, way::ok_button, way::dim, way::back_key}) {
    SCOPED_TRACE(static_cast<int>(w));
    test::temp_dir d;
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_with_back_key(run));

    // Opened without the helper above, because that one runs a frame and the hidden state would be
    // over. The 10, 10 is off the centre, so the later check of x and y shows that the dialog has
    // moved itself.
    dlg& made = open_dialog(run.c(), "no_inet", 10, 10);
    EXPECT_EQ(made.image_alpha, 0);
    EXPECT_EQ(run.count<dlg_btn>(), 0u) << "the contents come a frame later";
    run.frames(1);
    ASSERT_EQ(run.count<dlg>(), 1u);
    EXPECT_EQ(made.image_alpha, 1);
    EXPECT_DOUBLE_EQ(made.x, cx);
    EXPECT_DOUBLE_EQ(made.y, cy);
    EXPECT_EQ(run.count<dlg_pic>(), 1u);
    EXPECT_EQ(run.count<dlg_text>(), 1u);
    ASSERT_EQ(run.count<dlg_btn>(), 1u);
    ASSERT_EQ(run.count<btn_close>(), 1u);
    const btn_close& close = *run.first<btn_close>();
    // A smaller depth lies on top, and the locker takes the taps for whatever is below it. The
    // close button can work only while its depth stays under the locker's.
    EXPECT_EQ(close.depth, dlg::button_depth);
    EXPECT_EQ(run.first<screen_locker>()->depth, dlg::locker_depth);

    switch (w) {
      case way::close_button:
        // The button's place is read from the entity, so this case holds if the layout moves. The
        // other two taps use fixed offsets and must follow any change of the dialog's layout.
        run.tap(close.x, close.y);
        run.frames(10);
        break;
      case way::ok_button:
        run.tap(cx, cy + 120);
        run.frames(10);
        break;
      case way::dim:
        run.tap(dim_x, dim_y);
        break;
      case way::back_key:
        press_back(run);
        break;
    }
    // Neither the dialog nor its close button may be read from here on, as both have left the
    // world.
    expect_all_closed(run);
  }
}

// Notes the answers in the order they arrive and does nothing else, so the dialog stays open after
// each of them.
struct recorded_choices final : start_lang_choices {
  void retry_download() override { calls.push_back("retry"); }
  void def_lang() override { calls.push_back("english"); }
  void another_lang() override { calls.push_back("another"); }
  std::vector<std::string> calls;
};

TEST(dialogs, the_start_language_dialog_answers_only_its_three_buttons) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_with_back_key(run));
  recorded_choices choices;
  // Put in place before the dialog opens, so the three answers end up in the list and no language
  // is really fetched or changed.
  run.c().provide<start_lang_choices>(choices);
  const dlg& shown = open(run, "start_lang");
  EXPECT_DOUBLE_EQ(shown.image_xscale, 1);
  EXPECT_EQ(run.count<btn_close>(), 0u);
  EXPECT_EQ(run.count<dlg_btn>(), 3u);

  // Both ways out that work for the other dialogs are tried here, one after the other. The empty
  // list afterwards shows that they are not taken for an answer either.
  run.tap(dim_x, dim_y);
  press_back(run);
  EXPECT_EQ(run.count<dlg>(), 1u) << "neither the dim nor the back key closes it";
  EXPECT_EQ(run.count<dlg_btn>(), 3u);
  EXPECT_TRUE(choices.calls.empty());

  // Taps the row from left to right at x 262, 512 and 762. One dialog serves all three taps, and
  // the order of the recorded calls ties each place to its answer.
  for (const double dx : {-250.0, 0.0, 250.0}) {
    run.tap(cx + dx, cy + 140);
    run.frames(10);
  }
  EXPECT_EQ(choices.calls, (std::vector<std::string>{"retry", "english", "another"}));
}

TEST(dialogs, closing_either_of_two_open_dialogs_closes_both_and_an_unknown_name_still_closes) {
  // The first round closes through the older dialog, the second through the newer one, so the
  // result does not depend on which of them gets the command.
  for (const bool first : {true, false}) {
    test::temp_dir d;
    test::game_harness run(menu_setup(d));
    ASSERT_TRUE(reach_menu_with_back_key(run));
    dlg& a = open(run, "no_inet");
    dlg& b = open(run, "bogus");
    // The unknown name gets a dialog and a locker of its own, though it has no contents; that is
    // why there are two.
    EXPECT_EQ(run.count<screen_locker>(), 2u);
    (first ? a : b).command(dlg::cmd_close);
    expect_all_closed(run);
  }
  test::temp_dir d;
  test::game_harness run(menu_setup(d));
  ASSERT_TRUE(reach_menu_with_back_key(run));
  // Alone on the screen, the unknown dialog shows no button, text or picture. The back key must
  // still close it, or the player would be stuck behind the locker.
  open(run, "bogus");
  EXPECT_EQ(run.count<dlg_btn>() + run.count<dlg_text>() + run.count<dlg_pic>(), 0u);
  press_back(run);
  expect_all_closed(run);
}

TEST(dialogs, parts_stay_on_the_visible_centre_of_a_wide_display) {
  test::temp_dir d;
  // This window is 4:1 against the usual 16:9, so the visible area begins well to the left of
  // layout x 0 while its middle stays at 512.
  test::game_harness run(menu_setup(d, {576, 144}));
  ASSERT_TRUE(reach_menu_with_back_key(run));
  ASSERT_LT(run.c().gs.view_x, -100) << "a display wider than the reference area";
  const dlg& shown = open(run, "start_lang");
  // The parts appear during the frame run by the helper; this one lets them run a frame themselves
  // before their places are read.
  run.frames(1);
  EXPECT_DOUBLE_EQ(shown.x, cx);
  std::vector<double> xs;
  for (auto* b : run.w().all<dlg_btn>()) xs.push_back(b->x);
  // The list is not sorted, so this also holds the buttons to being listed from left to right.
  EXPECT_EQ(xs, (std::vector<double>{cx - 250, cx, cx + 250}));
  EXPECT_DOUBLE_EQ(run.first<dlg_text>()->x, cx);
  EXPECT_DOUBLE_EQ(run.first<dlg_pic>()->x, cx);
}

TEST(dialogs, the_toast_permission_closes_for_three_seconds) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d, test::tiny_window));
  ASSERT_TRUE(reach_menu_with_back_key(run));
  dlg& shown = open(run, "start_lang");
  // Taking the permission starts the wait: 180 frames at 60 a second. It is refused after 179 and
  // given on the next frame, which also shows that a refused call does not start the wait again.
  EXPECT_TRUE(shown.take_toast());
  EXPECT_FALSE(shown.take_toast());
  run.frames(179);
  EXPECT_FALSE(shown.take_toast());
  run.frames(1);
  EXPECT_TRUE(shown.take_toast());
}

// ---- the app controller ----

// Stands in for the menu controller: takes the greeting.
class greeted_menu final : public entity, public hello_receiver {
 public:
  const char* type_name() const override { return "greeted_menu"; }
  void on_draw() override {}
};

void add_greeted_menu(test::game_harness& run) {
  // Keeps a copy of the menu's creation function before the screen is registered again under the
  // same id, so the real menu is still built by the new one. The change acts on later entries
  // only, so this has to be called before the menu is reached.
  auto menu = run.w().screen(rm_menu)->creation;
  // Made before the menu's own controller, so the app controller hands the greeting to it.
  run.w().register_screen(rm_menu, "menu", [menu](world& w) {
    // Placed far outside the visible area, where it cannot meet a tap.
    w.create<greeted_menu>(-500, -500, 0);
    if (menu) menu(w);
  });
}

// Enters the menu again from another screen; the greeting it was given.
std::string enter_menu_again(test::game_harness& run, int hello) {
  // Switches screens directly, without the fade, so a few frames are enough. The flag is set after
  // leaving the menu and before entering it again, which makes this entry the one that sees it. An
  // empty result means no greeting; the menu must have been wrapped by add_greeted_menu, or there
  // is nothing to read from.
  run.w().goto_screen(rm_parental);
  run.frames(2);
  run.c().gs.hello = hello;
  run.w().goto_screen(rm_menu);
  run.frames(1);
  return run.first<greeted_menu>()->hello;
}

// Looks for the name anywhere in the event's text, so an event and its first-run copy both count
// and one reported entrance gives 2.
int first_entrances(const test::game_harness& run) {
  int n = 0;
  for (const auto& e : run.analytics())
    if (e.dump().find("first_entrance") != std::string::npos) ++n;
  return n;
}

TEST(app_control, greets_on_the_first_menu_entry_and_after_a_language_change_only) {
  // The line is picked from a set, so the test checks membership and not one fixed line. The
  // comeback lines belong to the first entry alone; a language change draws from the two hello
  // lines.
  const std::vector<std::string> first_lines = {"coloring_comeback_1", "coloring_comeback_2",
                                                "coloring_comeback_3", "coloring_hello_1",
                                                "coloring_hello_2"};
  const std::vector<std::string> language_lines = {"coloring_hello_1", "coloring_hello_2"};
  auto among = [](const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  {
    SCOPED_TRACE("introduction over");
    test::temp_dir d;
    test::game_harness run(menu_setup(d, test::tiny_window));
    add_greeted_menu(run);
    ASSERT_TRUE(settled(run, "menu"));
    EXPECT_TRUE(among(first_lines, run.first<greeted_menu>()->hello));
    EXPECT_EQ(first_entrances(run), 2) << "the event and its first-run copy";
    // With the flag at 0 a second visit stays silent; with 1 it is greeted, and the flag is used
    // up by that greeting. Neither visit reports another first entrance.
    EXPECT_EQ(enter_menu_again(run, 0), "");
    EXPECT_TRUE(among(language_lines, enter_menu_again(run, 1)));
    EXPECT_EQ(run.c().gs.hello, 0);
    EXPECT_EQ(first_entrances(run), 2);
  }
  {
    SCOPED_TRACE("run starting with the introduction");
    test::temp_dir d;
    // The last argument leaves the introduction on, so this run starts on the pixters' screen and
    // its first menu entry comes after it.
    test::game_harness run(menu_setup(d, test::tiny_window, 1));
    add_greeted_menu(run);
    ASSERT_TRUE(settled(run, "pixters"));
    // The introduction ends on the menu, after its start.
    EXPECT_EQ(enter_menu_again(run, 1), "") << "the first entry is not greeted";
    EXPECT_EQ(run.c().gs.hello, 0) << "and the language change is forgotten";
    EXPECT_EQ(first_entrances(run), 0);
    // The test ends the introduction itself, as its visits to the menu last a single frame. The
    // plain visit that follows is still silent: the first entry has been spent, and only a
    // language change brings a greeting now.
    run.c().settings().set_number("pixt_intro", 0);
    EXPECT_EQ(enter_menu_again(run, 0), "");
    EXPECT_TRUE(among(language_lines, enter_menu_again(run, 1)));
    EXPECT_EQ(first_entrances(run), 0);
  }
}

// Counts the rebuilds and passes them on.
struct counted_links final : app_control_links {
  // Holds a reference to the real links, which must outlive this object. Every call is passed on,
  // so the game behaves as usual while the rebuilds are counted.
  explicit counted_links(app_control_links& real) : real(real) {}
  void rebuild_texts(game_context& c) override {
    ++rebuilds;
    real.rebuild_texts(c);
  }
  void report_first_entrance(game_context& c) override { real.report_first_entrance(c); }
  void create_ad_mediation(world& w) override { real.create_ad_mediation(w); }
  app_control_links& real;
  int rebuilds = 0;
};

TEST(app_control, makes_the_text_pictures_at_once_and_again_when_the_language_screen_ends) {
  test::temp_dir d;
  test::game_harness run(menu_setup(d, test::tiny_window));
  ASSERT_TRUE(settled(run, "menu"));
  // Read as soon as the menu has settled, with no language change before it, so these pictures
  // come from the start of the game.
  EXPECT_EQ(run.c().gs.spr_text.size(), 12u);
  for (int spr : run.c().gs.spr_text) EXPECT_TRUE(run.gfx().sprite_exists(spr));

  // The real links must be looked up before the wrapper is provided. The other way round the
  // lookup would give back the wrapper, and it would call itself without end.
  counted_links links(run.c().find<app_control_links>());
  run.c().provide<app_control_links>(links);
  room_goto_ext(run.c(), rm_langSel);
  ASSERT_TRUE(settled(run, "langSel"));
  EXPECT_EQ(links.rebuilds, 0) << "entering does not rebuild";
  // Changes the language as the language screen would. The count is still 0 up to here and becomes
  // 1 on the way out, so the pictures are made for the language chosen and not for the one on
  // entering.
  run.c().gs.current_mod = "th";
  room_goto_ext(run.c(), rm_menu);
  ASSERT_TRUE(settled(run, "menu"));
  EXPECT_EQ(links.rebuilds, 1);
}

TEST(app_control, the_end_key_toggles_the_coordinate_overlay_on_the_desktop_build_only) {
  // Only "windows" counts as the desktop build here; on "linux" the same key presses must leave
  // the overlay off.
  for (const char* os : {"windows", "linux"}) {
    SCOPED_TRACE(os);
    test::temp_dir d;
    auto setup = menu_setup(d, test::tiny_window);
    setup.os = os;
    test::game_harness run(setup);
    ASSERT_TRUE(settled(run, "menu"));
    // Press and release each get a frame of their own, so the second call arrives as a new press
    // and not as a key still held.
    auto press_end = [&] {
      run.c().input().push({input_event::kind::key_down, static_cast<int>(key::end), 0, 0});
      run.frames(1);
      run.c().input().push({input_event::kind::key_up, static_cast<int>(key::end), 0, 0});
      run.frames(1);
    };
    press_end();
    EXPECT_EQ(run.state_at("entities.app_control.0.showCoords"),
              std::string(os) == "windows" ? 1 : 0);
    press_end();
    EXPECT_EQ(run.state_at("entities.app_control.0.showCoords"), 0);
  }
}

// ---- scripts in every language ----

// The box a part covers on screen.
struct box {
  // Edges in layout units: left, top, right, bottom, with y growing downwards.
  double l, t, r, b;
};
// The picture is a parameter of its own because a button draws its label at its own position with
// another sprite. Position minus scaled origin gives the left edge: a sprite 200 wide with origin
// 100, at x 512 and scale 0.9, runs from 422 to 602. Scales must be positive, or left and right
// change places.
box drawn_box(gfx::renderer& g, int spr, const entity& e, double scale) {
  const double sx = e.image_xscale * scale, sy = e.image_yscale * scale;
  const double l = e.x - g.sprite_xorigin(spr) * sx, t = e.y - g.sprite_yorigin(spr) * sy;
  return {l, t, l + g.sprite_width(spr) * sx, t + g.sprite_height(spr) * sy};
}
// Touching edges count as inside.
bool inside(const box& in, const box& out) {
  return in.l >= out.l && in.t >= out.t && in.r <= out.r && in.b <= out.b;
}

// In every language the texts fit their frames and buttons, the buttons of a row and their
// labels keep a clear gap, the age gate's Cancel and OK never meet, and the toast stands clear
// of an open dialog. With PIXTERS_DIALOG_SHOTS set to a folder, the English, French, Arabic and
// Thai dialogs are saved there.
TEST(dialogs, every_language_fits_keeps_its_labels_apart_and_the_toast_clear) {
  constexpr double min_gap = 16;  // layout units between neighbours
  test::temp_dir d;
  test::game_harness run(menu_setup(d, test::full_window));
  ASSERT_TRUE(reach_menu_with_back_key(run));
  const char* shots = std::getenv("PIXTERS_DIALOG_SHOTS");
  auto& g = run.gfx();
  // Starts above any real gap, so the first one measured replaces it.
  double narrowest = 1e9;
  std::string narrowest_at;
  for (const auto& language : game_languages) {
    const std::string lang = language.code;
    // Setting the language does not redraw the text pictures; the rebuild command does. Without
    // it, every round would measure the texts of the language before.
    run.c().gs.current_mod = lang;
    run.first<app_control>()->command(app_control::cmd_rebuild);
    for (const char* name : {"no_inet", "exit", "start_lang"}) {
      SCOPED_TRACE(lang + " " + name);
      const dlg& shown = open(run, name);
      // Scale 1 because the dialog's own scale is already taken from the entity, such as the 0.9
      // of the exit question.
      const box frame = drawn_box(g, shown.sprite_index, shown, 1);
      for (auto* t : run.w().all<dlg_text>()) {
        ASSERT_TRUE(g.sprite_exists(t->spr_text));
        EXPECT_TRUE(inside(drawn_box(g, t->spr_text, *t, 1), frame));
      }
      std::vector<std::pair<box, box>> row;  // button, label
      for (auto* b : run.w().all<dlg_btn>()) {
        const box button = drawn_box(g, b->sprite_index, *b, 1);
        EXPECT_TRUE(inside(button, frame));
        // A button without a label picture stands in as its own label, so the checks below hold
        // for it without a special case.
        const box label = b->spr >= 0 ? drawn_box(g, b->spr, *b, b->label_scale) : button;
        EXPECT_TRUE(inside(label, button));
        row.emplace_back(button, label);
      }
      // Gaps are measured between neighbours, so the row is put in order by left edge first. Three
      // buttons give two gaps; the single button of no_inet gives none.
      std::sort(row.begin(), row.end(),
                [](const auto& p, const auto& q) { return p.first.l < q.first.l; });
      for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_GE(row[i].first.l - row[i - 1].first.r, min_gap) << "buttons " << i;
        const double gap = row[i].second.l - row[i - 1].second.r;
        EXPECT_GE(gap, min_gap) << "labels " << i;
        if (gap < narrowest) {
          narrowest = gap;
          narrowest_at = lang + " " + name;
        }
      }
      if (std::string(name) == "start_lang") {
        // The first run's toast comes while this dialog is open.
        run.c().svc().toasts->push_toast("Check your network connection");
        // Gives the toast time to appear before its place is read.
        run.frames(15);
        const json band = run.state_at("toast_band"), panel = run.state_at("dialog_frame");
        // Stops here if either is not on the screen, as the edges are read by index below: 1 is
        // the top and 3 the bottom.
        ASSERT_TRUE(band.is_array() && panel.is_array()) << band << panel;
        // Clear means wholly above the dialog or wholly below it. The height check that follows
        // keeps the toast from passing by shrinking to nothing.
        EXPECT_TRUE(band[3].get<double>() <= panel[1].get<double>() ||
                    band[1].get<double>() >= panel[3].get<double>())
            << "toast " << band << " over the dialog " << panel;
        EXPECT_GE(band[3].get<double>() - band[1].get<double>(), 20) << "still readable";
      }
      run.frames(1);
      if (shots && (lang == "en" || lang == "fr" || lang == "ar" || lang == "th")) {
        std::string error;
        EXPECT_TRUE(g.screenshot(std::string(shots) + "/" + name + "_" + lang + ".png", error))
            << error;
      }
      close_dialogs(run.w());
      run.frames(121);  // the toast runs out
    }
    // The age gate's year list: Cancel starts and OK ends 130 units from its centre.
    auto& list = run.w().create<age_input_list>(512, 287, -300);
    list.open(handle{}, true, 14, 2027);
    run.frames(1);
    // Without an index the state gives the whole group, and its order matters below: 0 is Cancel,
    // 1 is OK.
    const json buttons = run.state_at("entities.age_input_btn");
    ASSERT_EQ(buttons.size(), 2u) << lang;
    // Measured from the end of the Cancel label to the start of the OK label. The limit here is
    // twice the usual one, 32 units; a negative gap would mean that the labels overlap.
    const double gap = buttons[1]["label_l"].get<double>() - buttons[0]["label_r"].get<double>();
    EXPECT_GE(gap, 2 * min_gap) << lang << " Cancel and OK";
    if (gap < narrowest) {
      narrowest = gap;
      narrowest_at = lang + " age list";
    }
    // Removed before the next language, or its two buttons would be counted again there.
    run.w().destroy(list);
    run.frames(1);
  }
  std::printf("narrowest gap between labels: %.1f units (%s)\n", narrowest, narrowest_at.c_str());
}

TEST(dialogs, a_script_pressing_back_twice_on_the_menu_exits_with_code_0_and_keeps_the_settings) {
  test::temp_dir d;
  const auto data = d.path() / "data";
  test::write_file(d.path() / "seed.txt",
                   "frames 30\nset settings.lang \"en\"\nset settings.pixt_intro 0\nquit\n");
  // The first process only prepares the save: it sets a language and ends the introduction, so
  // that the second one, on the same data folder, starts towards the menu.
  auto seeded = test::run_pixters(
      {"--headless", "--data-dir", data.string(), "--script", (d.path() / "seed.txt").string()});
  ASSERT_EQ(seeded.exit_code, 0) << seeded.output;
  // The last line is never reached: the game ends first.
  test::write_file(d.path() / "exit.txt",
                   "until-screen menu\nframes 60\nkey back\nframes 4\n"
                   "expect entities.dlg.0.name exit\nkey back\nframes 10\n"
                   "expect screen the-game-has-ended\n");
  auto r = test::run_pixters(
      {"--headless", "--data-dir", data.string(), "--script", (d.path() / "exit.txt").string()});
  // The script's last expect names a screen that does not exist, and a failed expect gives a
  // non-zero code. A 0 therefore means that the second back key ended the game within the ten
  // frames before it.
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("game: ended by the player"), std::string::npos) << r.output;
  // Read through the game's own store, which gives no value for a file it does not accept; the
  // seeded values must then have come through both runs.
  const auto settings = test::game_store().load(data / "setting.json");
  ASSERT_TRUE(settings.has_value()) << "the settings file is whole and signed";
  EXPECT_EQ((*settings)["lang"], "en");
  EXPECT_EQ((*settings)["pixt_intro"], 0);
}

}  // namespace
}  // namespace px
