/*
 * Checks how game events become analytics records and how finished pictures are counted in the
 * metrics file. The fixture builds real services with the network off, swaps the analytics sink
 * for a recorder and points the saves at a temporary folder. Events sent through the context end
 * up in that recorder, where sent() turns them into short texts to compare. The run count starts
 * at 2, so a test that wants the extra first-run copies has to set it to 1 itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_ini.hpp"
#include "test_support.hpp"

namespace px {
namespace {

// A game context with the analytics SDK writing into a recorder and a save area of its own.
struct events_fixture : ::testing::Test {
  // Declared first, so the folder is destroyed last, after the services that use it.
  test::temp_dir dir;
  world w;
  game_context c;
  std::unique_ptr<services> svc;
  // Not owned: the recorder belongs to the services, so this pointer is good only as long as svc
  // lives.
  analytics_recorder* rec = nullptr;

  void SetUp() override {
    services_setup s;
    s.network = "off";
    s.headless = true;
    s.data_dir = dir.str();
    s.frame = [] { return std::uint64_t{0}; };
    auto r = std::make_unique<analytics_recorder>();
    // The address has to be taken before the move below empties r.
    rec = r.get();
    s.analytics_sink_override = std::move(r);
    svc = std::make_unique<services>(std::move(s));
    c.set_services(*svc);
    c.saves().set_root(dir.path());
    c.set_world(w);
    c.gs.run_count = 2;
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    // A record without parameters shows as "-", which keeps it apart from one with an empty value.
    for (const auto& r : rec->records()) out.push_back(r.name + " " + r.params.value_or("-"));
    return out;
  }
};

TEST(event_params, items_nest_as_json_objects) {
  struct tcase {
    std::vector<event_item> items;
    const char* expected;
  };
  // Each item is the key for what follows and the last one is the value. So a, b, c gives
  // {"a":{"b":"c"}}, and a lone item gets an empty text as its value. Numbers and flags become
  // texts: 12.0 turns into "12" and true into "1".
  const tcase cases[] = {
      {{"a"}, R"({"a":""})"},
      {{"a", "b"}, R"({"a":"b"})"},
      {{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
      {{"a", "b", "c", "d"}, R"({"a":{"b":{"c":"d"}}})"},
      {{"a", "b", "c", "d", "e", "f"}, R"({"a":{"b":{"c":{"d":{"e":"f"}}}}})"},
      {{"pc_captcha", "solve", true}, R"({"pc_captcha":{"solve":"1"}})"},
      {{7}, R"({"7":""})"},
      {{"colored", 12.0, false}, R"({"colored":{"12":"0"}})"},
  };
  for (const auto& t : cases) EXPECT_EQ(event_params(t.items).value_or("-"), t.expected);
  EXPECT_FALSE(event_params({}).has_value());
}

TEST_F(events_fixture, send_event_sends_at_once_and_refuses_bad_calls) {
  send_event(c, "new_session");
  send_event(c, "session_numb", {7});
  send_event(c, "", {"a"});
  send_event(c, "too_many", {1, 2, 3, 4, 5, 6, 7});
  // The empty name and the seven items leave no record at all; six items are the most an event may
  // carry.
  EXPECT_EQ(sent(), (std::vector<std::string>{"new_session -", R"(session_numb {"7":""})"}));
}

TEST_F(events_fixture, first_run_copies_go_out_before_the_event) {
  c.gs.run_count = 1;
  // The copy is named "first" and puts the event's own name in front of its items, so three items
  // become four.
  send_event_1st(c, "other", {"pc_captcha", "solve", "0"});
  send_event_1st(c, "session");
  // A copy would need seven items: only the event itself.
  send_event_1st(c, "six", {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        R"(first {"other":{"pc_captcha":{"solve":"0"}}})",
                        R"(other {"pc_captcha":{"solve":"0"}})", R"(first {"session":""})",
                        "session -", R"(six {"1":{"2":{"3":{"4":{"5":"6"}}}}})"}));
  c.gs.run_count = 2;
  send_event_1st(c, "session");
  EXPECT_EQ(sent().back(), "session -");
  // Five records came from the first run; the second run adds just one, without a copy.
  EXPECT_EQ(sent().size(), 6u);
}

TEST_F(events_fixture, scene_metric_name_follows_the_screen) {
  c.gs.scene = "sc_dogs";
  c.gs.scenarios_n = 2;
  w.register_screen(rm_coloring, "coloring", [](world&) {});
  w.register_screen(rm_scenarios, "scenarios", [](world&) {});
  w.register_screen(rm_pixters, "pixters", [](world&) {});
  w.register_screen(rm_swap, "swap", [](world&) {});
  // Runs a frame after asking for the screen, so the change has been carried out before the name
  // is read.
  auto on = [&](int s) {
    w.goto_screen(s);
    w.run_frame();
  };
  w.start(rm_coloring);
  EXPECT_EQ(scene_metric_name(c), "sc_dogs");
  on(rm_scenarios);
  EXPECT_EQ(scene_metric_name(c), "sc_dogs_2");
  // On the scenarios screen the number is added only while no scenario is playing.
  c.gs.scenarios_play = 1;
  EXPECT_EQ(scene_metric_name(c), "sc_dogs");
  c.gs.setting["pixt_intro"] = 1;
  // On the swap screen the name comes from the room being entered, and pixt_intro decides between
  // "intro" and "gallery".
  c.gs.next_room = rm_pixters;
  on(rm_swap);
  EXPECT_EQ(scene_metric_name(c), "intro") << "already named on the way to the pixters";
  c.gs.setting["pixt_intro"] = 0;
  on(rm_pixters);
  EXPECT_EQ(scene_metric_name(c), "gallery");
}

TEST_F(events_fixture, finished_coloring_once_per_metric_name) {
  const auto ini = c.saves().paths().metrics();
  test::write_file(ini, "[main]\nplay_time = 42\n");
  EXPECT_TRUE(record_finished_coloring(c, "fox"));
  // The name is already in the file, so nothing is sent and the count stays at 1.
  EXPECT_FALSE(record_finished_coloring(c, "fox"));
  EXPECT_TRUE(record_finished_coloring(c, "sc_dogs_0"));
  EXPECT_EQ(ini_read(c.saves(), ini, "colored", "fox"), 1);
  EXPECT_EQ(ini_read(c.saves(), ini, "colored", "col_count"), 2);
  EXPECT_EQ(ini_read(c.saves(), ini, "main", "play_time"), 42) << "other sections are kept";
  // The value sent is the running count from col_count, not the picture's own entry: fox is the
  // first and sc_dogs_0 the second.
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(other {"finished_coloring":{"fox":"1"}})",
                                              R"(other {"finished_coloring":{"sc_dogs_0":"2"}})"}));
}

TEST_F(events_fixture, metric_file_missing_or_damaged) {
  const auto ini = c.saves().paths().metrics();
  EXPECT_EQ(ini_read(c.saves(), ini, "colored", "fox", 5), 5) << "no file reads the default";
  ASSERT_TRUE(ini_write(c.saves(), ini, {{"main", "play_time", 3}}));
  EXPECT_EQ(ini_read(c.saves(), ini, "main", "play_time"), 3);
  EXPECT_EQ(ini_read(c.saves(), ini, "main", "nothing"), 0);
  test::write_file(ini, "[colored]\nfox = not a number\n");
  EXPECT_EQ(ini_read(c.saves(), ini, "colored", "fox", 0), 0);
  // A file far too big to be ours is left as it is and reads as defaults.
  const std::string huge(2 << 20, 'x');
  // Two MiB of text. Recording must fail without sending the event, since the file could not
  // remember that it was sent.
  test::write_file(ini, huge);
  EXPECT_FALSE(record_finished_coloring(c, "fox"));
  EXPECT_EQ(test::read_file(ini).size(), huge.size());
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace px
