// The parental gate and the parents' area, as a grown-up meets them behind the gear on the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/audio/fsnd.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game/parental/legal_link.hpp"
#include "game/parental/parent_control.hpp"
#include "game/ui/btnOther.hpp"
#include "game/ui/btnParental.hpp"
#include "runtime/services/fetch.hpp"
#include "game_harness.hpp"
#include "test_support.hpp"

namespace px {
namespace {
using json = nlohmann::json;

// Counts its success (1) and failure (2) commands.
class caller final : public entity {
 public:
  const char* type_name() const override { return "caller"; }
  // The tests open the gate with 1 for success and 2 for failure. Command 1 raises runs[0] and any
  // other number runs[1].
  void on_command(int n) override { ++runs[n == 1 ? 0 : 1]; }
  void on_draw() override {}
  std::array<int, 2> runs{};
};


// A returning player on the menu, with the analytics the gate reports.
test::game_setup parental_setup(const test::temp_dir& d) {
  auto setup = test::menu_setup(d.path());
  setup.analytics_log = d.path() / "events.jsonl";
  return setup;
}

// Null when no answer shows this number. The four answers differ, so the first match is the only
// one.
capBtn* button_with(test::game_harness& run, int number) {
  for (auto* b : run.w().all<capBtn>())
    if (b->number == number) return b;
  return nullptr;
}

// Compares the whole parameter object, so an event with further fields would not count. "1" stands
// for a right answer and "0" for a wrong one.
int solve_events(test::game_harness& run, const char* answer) {
  int n = 0;
  for (const auto& e : run.analytics())
    if (e["name"] == "other" && e["params"] == json{{"pc_captcha", {{"solve", answer}}}}) ++n;
  return n;
}

TEST(parental, every_task_is_one_digit_with_four_different_answers_exactly_one_right) {
  test::temp_dir d;
  test::game_harness run(parental_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  int sums = 0, differences = 0;
  // The tasks are random, so the rules are checked over many of them. The two totals at the end
  // make sure that both kinds came up often enough to be tested.
  for (int k = 0; k < 300; ++k) {
    auto& who = run.w().create<caller>(0, 0);
    open_captcha(run.c(), who.self(), 1, 2);
    auto* g = run.first<captcha>();
    ASSERT_NE(g, nullptr);
    if (g->adding == 1) {
      ++sums;
      // Each number may be up to 8, but the sum must stay one digit: with 8 only 1 can follow,
      // giving 9.
      EXPECT_TRUE(g->num1 >= 1 && g->num1 <= 8 && g->num2 >= 1 && g->num2 <= 8);
      EXPECT_EQ(g->num1 + g->num2, g->num3);
      EXPECT_TRUE(g->num3 >= 2 && g->num3 <= 9);
    } else {
      ++differences;
      EXPECT_TRUE(g->num1 >= 2 && g->num1 <= 9);
      // The second number is smaller than the first, so the result is at least 1: 2 - 1 gives 1
      // and 9 - 1 gives 8.
      EXPECT_TRUE(g->num2 >= 1 && g->num2 < g->num1);
      EXPECT_EQ(g->num1 - g->num2, g->num3);
    }
    EXPECT_NE(g->num3, 0);
    // Sorts a copy, so the gate's own order stays as it is. Equal digits then become neighbours:
    // 3, 7, 3, 5 turns into 3, 3, 5, 7 and is found.
    auto a = g->answers;
    std::sort(a.begin(), a.end());
    EXPECT_EQ(std::adjacent_find(a.begin(), a.end()), a.end()) << "four different digits";
    EXPECT_EQ(std::count(a.begin(), a.end(), g->num3), 1);
    EXPECT_EQ(run.count<capBtn>(), 4u);
    run.w().destroy(*g);  // takes its buttons, locker and close button with it
    run.w().destroy(who);
    run.frames(1);
    // A button left over would spoil the count of four in the next round.
    ASSERT_EQ(run.count<capBtn>(), 0u);
  }
  EXPECT_GT(sums, 100);
  EXPECT_GT(differences, 100);
}

TEST(parental, a_wrong_answer_closes_and_stops_the_voice_a_right_one_leaves_it) {
  test::temp_dir d;
  test::game_harness run(parental_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  auto& who = run.w().create<caller>(0, 0);
  // One caller serves both rounds: the wrong answer raises runs[1] to 1, then the right one raises
  // runs[0] to 1.
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    // Clears lines still playing, so that the count at the end of the round concerns only the one
    // started here.
    for (auto* line : run.w().all<fsnd>()) run.w().destroy(*line);
    ASSERT_NE(snd_lfplay(run.c(), "parent_corner", 0), nullptr);
    open_captcha(run.c(), who.self(), 1, 2);
    auto* g = run.first<captcha>();
    ASSERT_NE(g, nullptr);
    int pick = g->num3;
    // Takes the last answer that is not the result: for 4, 6, 1, 9 with the result 6 it picks 9.
    if (!right)
      for (int n : g->answers)
        if (n != g->num3) pick = n;
    auto* b = button_with(run, pick);
    ASSERT_NE(b, nullptr);
    run.tap(b->x, b->y);
    run.frames(8);
    EXPECT_EQ(run.count<captcha>(), 0u) << "one answer, no second try";
    EXPECT_EQ(run.count<capBtn>(), 0u);
    EXPECT_EQ(who.runs[right ? 0 : 1], 1);
    run.frames(3);
    // A right answer leaves the line started above playing, so one sound remains; a wrong one
    // stops it.
    EXPECT_EQ(run.count<fsnd>(), right ? 1u : 0u);
  }
  // The log covers both rounds, so each kind of answer must have been reported exactly once.
  EXPECT_EQ(solve_events(run, "0"), 1);
  EXPECT_EQ(solve_events(run, "1"), 1);
}

TEST(parental, the_back_key_and_the_dimmed_screen_close_the_gate_without_success) {
  test::temp_dir d;
  test::game_harness run(parental_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  auto& who = run.w().create<caller>(0, 0);
  open_captcha(run.c(), who.self(), 1, 2);
  run.back_key();
  run.frames(2);
  EXPECT_EQ(run.count<captcha>(), 0u);
  open_captcha(run.c(), who.self(), 1, 2);
  run.tap(900, 520);  // the dimmed area outside the panel
  run.frames(2);
  EXPECT_EQ(run.count<captcha>(), 0u);
  // Both ways out run the failure command, once each, and the success command stays at 0.
  EXPECT_EQ(who.runs, (std::array<int, 2>{0, 2}));
}

TEST(parental, the_parents_area_opens_through_the_gate_and_its_links_leave_only_from_there) {
  test::temp_dir d;
  test::game_harness run(parental_setup(d));
  ASSERT_TRUE(test::reach_menu(run));
  // The gear on the menu, which must bring up the gate and not the parents' area itself.
  run.tap(62, 50);
  ASSERT_GE(run.run_until([&] { return run.first<captcha>() != nullptr; }, 30), 0);
  auto* g = run.first<captcha>();
  auto* b = button_with(run, g->num3);
  run.tap(b->x, b->y);
  ASSERT_GE(run.run_until_screen("parental", 300), 0);
  // The links are tapped only after the transition has gone.
  ASSERT_GE(run.run_until([&] { return run.count<swap_room>() == 0; }, 120), 0);
  EXPECT_EQ(run.logged_starting("voice parent_corner "), 1);
  // The empty list also serves as the starting point: the single address found later must come
  // from the tap on the link.
  EXPECT_EQ(run.state_at("services.opened").size(), 0u) << "nothing left the game on the way";

  legal_link* terms = nullptr;
  for (auto* l : run.w().all<legal_link>())
    if (l->key == "terms_of_use") terms = l;
  ASSERT_NE(terms, nullptr);
  run.tap(terms->x, terms->y);
  run.frames(2);
  const auto opened = run.state_at("services.opened");
  ASSERT_EQ(opened.size(), 1u);
  // The expected address comes from the same service the game asks, so the test holds on whatever
  // platform it runs.
  EXPECT_EQ(opened[0], run.c().svc().terms_address(run.c().gs.current_mod));
  bool reported = false;
  // The event must name both the link and the room it was pressed in.
  for (const auto& e : run.analytics())
    reported = reported || (e["name"] == "new_mnt" &&
                            e["params"] == json{{"press", {{"terms_of_use", "rm_parental"}}}});
  EXPECT_TRUE(reported);

  // To the language screen and back: no gate, no second rating prompt, the greeting again.
  run.frames(30);
  // Taken before the trip to the language screen, to be compared with the state after the return.
  const auto prompts = run.state_at("services.rating_prompts");
  run.tap(312, 352);
  ASSERT_GE(run.run_until_screen("langSel", 300), 0);
  room_goto_ext(run.c(), rm_parental, 0, 1);
  ASSERT_GE(run.run_until_screen("parental", 300), 0);
  // Gives a gate or a rating prompt time to appear before the checks that there is none.
  run.frames(40);
  EXPECT_EQ(run.count<captcha>(), 0u);
  EXPECT_EQ(run.state_at("services.rating_prompts"), prompts);
  // The log still holds the greeting of the first visit, so 2 means exactly one more.
  EXPECT_EQ(run.logged_starting("voice parent_corner "), 2);
}

}  // namespace
}  // namespace px

namespace px {
namespace {
// On a wide display the answers stay centred under the panel, frame after frame.
TEST(parental, the_answers_stay_under_the_panel_on_a_wide_display) {
  test::temp_dir d;
  auto setup = test::menu_setup(d.path());
  // A 20:9 window, wider than the layout.
  setup.window = {2400, 1080};
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  auto& who = run.w().create<caller>(0, 0);
  open_captcha(run.c(), who.self(), 1, 2);
  run.frames(3);
  auto buttons = run.w().all<capBtn>();
  ASSERT_EQ(buttons.size(), 4u);
  // The four answers stand at 332, 452, 572 and 692, evenly around the layout's middle at 512. The
  // frames run before this would show any drift from placing them anew.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    EXPECT_NEAR(buttons[i]->x, 512 - 180 + 120.0 * static_cast<double>(i), 1e-9) << i;
}
}  // namespace
}  // namespace px

namespace px {
namespace {
// Each link of the parents' area per platform: the desktop opens the game's own page in the
// child's language through a file: address; phones open the addresses of config.json.
TEST(parental, each_link_opens_the_page_of_its_platform_in_the_language) {
  namespace fs = std::filesystem;
  // Expected pages lie in the French folder because the save below sets "lang" to "fr".
  const fs::path legal = fs::absolute(fs::path(PIXTERS_BUILD_DIR) / "assets" / "legal" / "fr");
  auto page = [&](const char* name) { return file_url_of_file(legal / name); };
  struct row {
    const char* os;
    std::string terms, privacy, other;
  };
  // Both desktop systems share the local pages, while each phone system has its own addresses and
  // its own form of store link.
  const row rows[] = {
      {"linux", page("terms.html"), page("privacy.html"), page("other_games.html")},
      {"windows", page("terms.html"), page("privacy.html"), page("other_games.html")},
      {"android", "https://pixters.example.org/legal/terms.html",
       "https://pixters.example.org/legal/privacy.html", "market://search?q=pub:Pixters"},
      {"ios", "https://pixters.example.org/legal/terms-ios.html",
       "https://pixters.example.org/legal/privacy-ios.html",
       "itms-apps://apps.apple.com/developer/id0000000000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.os);
    test::temp_dir d;
    auto setup = test::menu_setup(d.path(), json{{"lang", "fr"}});
    // Written before the harness starts, so the language counts as installed from the first frame.
    test::write_file(d.path() / "packs" / "fr" / ".complete", "{}");  // French is here
    setup.os = r.os;
    setup.network = "on";
    test::game_harness run(setup);
    run.w().post_async({{"id", "assets_copy"}});  // phones wait for their assets' report
    ASSERT_TRUE(test::reach_menu(run)) << run.screen();
    // Goes straight to the parents' area, as the gate has its own tests above.
    room_goto_ext(run.c(), rm_parental, 0, 1);
    ASSERT_GE(run.run_until_screen("parental", 300), 0);
    ASSERT_GE(run.run_until([&] { return run.count<swap_room>() == 0; }, 120), 0);
    std::map<std::string, std::string> links;
    for (auto* l : run.w().all<legal_link>()) {
      // Noted before the tap, so what the link holds and what the opener received are checked
      // separately. A missing key would read as an empty string and fail the comparison.
      links[l->key] = l->address;
      run.tap(l->x, l->y);
      run.frames(3);
    }
    EXPECT_EQ(links["terms_of_use"], r.terms);
    EXPECT_EQ(links["privacy_policy"], r.privacy);
    auto* other = run.first<btnOther>();
    ASSERT_NE(other, nullptr);
    run.tap(other->x, other->y);
    run.frames(30);
    // The whole list is compared, so the order counts too: terms, privacy, then the other games,
    // with nothing opened twice.
    EXPECT_EQ(run.state_at("services.opened"), json({r.terms, r.privacy, r.other}))
        << "every address passed the opener's checks";
  }
}
}  // namespace
}  // namespace px
