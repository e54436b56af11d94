// Frame order, timers, destroy semantics, handles, screen changes and async delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/entity/world.hpp"

namespace px {
namespace {

// Runs a world of small recording entities and compares the order of their events with what the
// frame loop promises. Each handler appends a line to this one global list, which the tests clear
// just before the part they care about and then read whole or filtered by ending. The fixture
// gives each test a new world with two registered screens, and starting screen 1 creates the
// entity a1, so a1 turns up in the traces next to whatever the test adds. Later tests also cover
// the draw gate and the hash of what is visible.
std::vector<std::string> g_trace;

// Writes its name and the event, such as a1:step, for each callback it gets. The name must be
// unique within a test for its lines to be told apart.
class probe : public entity {
 public:
  explicit probe(std::string name) : name_(std::move(name)) {}
  const char* type_name() const override { return "probe"; }
  void on_create() override { g_trace.push_back(name_ + ":create"); }
  void on_async(const nlohmann::json& m) override {
    // A message without an id is still recorded, with nothing after the last colon.
    g_trace.push_back(name_ + ":async:" + m.value("id", ""));
  }
  void on_begin_step() override { g_trace.push_back(name_ + ":begin"); }
  void on_timer(int n) override { g_trace.push_back(name_ + ":timer" + std::to_string(n)); }
  void on_step() override { g_trace.push_back(name_ + ":step"); }
  void on_end_step() override { g_trace.push_back(name_ + ":end"); }
  void on_draw() override { g_trace.push_back(name_ + ":draw"); }
  void on_draw_end() override { g_trace.push_back(name_ + ":drawend"); }
  void on_draw_gui() override { g_trace.push_back(name_ + ":gui"); }
  void on_screen_start() override { g_trace.push_back(name_ + ":screenstart"); }
  void on_screen_end() override { g_trace.push_back(name_ + ":screenend"); }
  void on_destroy() override { g_trace.push_back(name_ + ":destroy"); }
  void on_command(int n) override { g_trace.push_back(name_ + ":cmd" + std::to_string(n)); }

 private:
  std::string name_;
};

// Differs from its base only in asking to go first in the begin-step phase. In the frame order
// test it is created last, yet its begin line leads, while its other lines keep their usual place.
class first_probe : public probe {
 public:
  using probe::probe;
  bool begin_step_first() const override { return true; }
};

// Matches the end of a line, so :draw does not pick up :drawend, and leaving out the name collects
// the event from all entities. A short name can match a longer one: d:step would also find
// child:step.
std::vector<std::string> only(const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& t : g_trace) {
    // The length test has to come first, since the subtraction is unsigned and would wrap around
    // for a line shorter than the suffix.
    if (t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(t);
  }
  return out;
}

class entity_runtime : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and outlives a test, so lines left by the previous one must go.
    g_trace.clear();
    w.register_screen(1, "one", [](world& wd) { wd.create<probe>(0, 0, 0, "a1"); });
    w.register_screen(2, "two", [](world& wd) { wd.create<probe>(0, 0, 0, "b1"); });
  }
  world w;
};

TEST_F(entity_runtime, frame_runs_events_in_fixed_order_and_draws_by_depth) {
  w.start(1);
  w.create<probe>(0, 0, 5, "deep");
  w.create<probe>(0, 0, -3, "top");
  w.create<first_probe>(0, 0, 0, "pool");
  w.post_async({{"id", "m"}});
  // Drops the creation lines. The message posted above is still queued and is delivered inside
  // run_frame, ahead of the begin-step phase.
  g_trace.clear();
  w.run_frame();
  std::vector<std::string> expected = {
      "a1:async:m", "deep:async:m", "top:async:m", "pool:async:m",
      "pool:begin", "a1:begin", "deep:begin", "top:begin",
      "a1:step", "deep:step", "top:step", "pool:step",
      "a1:end", "deep:end", "top:end", "pool:end",
      // larger depth first; equal depth (a1, pool) in instance order
      "deep:draw", "a1:draw", "pool:draw", "top:draw",
      "deep:drawend", "a1:drawend", "pool:drawend", "top:drawend",
      "deep:gui", "a1:gui", "pool:gui", "top:gui"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(entity_runtime, timer_armed_for_n_frames_fires_in_the_nth_following_timer_phase) {
  w.start(1);
  auto& p = w.create<probe>(0, 0, 0, "t");
  // One frame means the very next timer phase, and three means the third, so timer 11 must stay
  // silent through two frames.
  p.arm(0, 1);
  p.arm(11, 3);
  g_trace.clear();
  w.run_frame();
  EXPECT_EQ(only(":timer0"), std::vector<std::string>{"t:timer0"});
  EXPECT_TRUE(only(":timer11").empty());
  w.run_frame();
  EXPECT_TRUE(only(":timer11").empty());
  w.run_frame();
  EXPECT_EQ(only(":timer11"), std::vector<std::string>{"t:timer11"});
  // A timer that has fired reads -1, which is its off state.
  EXPECT_EQ(p.timer[0], -1);
  w.run_frame();
  EXPECT_EQ(only(":timer0").size(), 1u);  // fires once, then stays off
}

TEST_F(entity_runtime, destroyed_entity_runs_destroy_at_once_and_its_handle_reports_gone) {
  w.start(1);
  auto& p = w.create<probe>(0, 0, 0, "d");
  // The handle is taken while the entity is alive; it may still be asked about after the destroy,
  // when the reference p must not be used.
  handle h = p.self();
  ASSERT_TRUE(w.exists(h));
  g_trace.clear();
  w.destroy(p);
  EXPECT_EQ(g_trace, std::vector<std::string>{"d:destroy"});
  EXPECT_FALSE(w.exists(h));
  w.destroy(h);  // twice: nothing
  w.run_command(h, 3);  // call-back on a gone entity: nothing
  EXPECT_EQ(g_trace, std::vector<std::string>{"d:destroy"});
  w.run_frame();
  EXPECT_TRUE(only("d:step").empty());
  // A new entity never takes the old id.
  auto& q = w.create<probe>(0, 0, 0, "q");
  EXPECT_NE(q.self(), h);
  // Takes the target and the command number as one value, and ends in the same on_command call as
  // run_command.
  w.run({q.self(), 7});
  EXPECT_EQ(only(":cmd7"), std::vector<std::string>{"q:cmd7"});
}

TEST_F(entity_runtime, screen_change_takes_effect_at_frame_end_in_order) {
  w.start(1);
  auto& keeper = w.create<probe>(0, 0, 0, "keep");
  // Set before the change is carried out, so this entity gets the screen end and start events but
  // is not destroyed.
  keeper.persistent = true;
  // Only records the request; the screen is switched at the end of the run_frame below.
  w.goto_screen(2);
  g_trace.clear();
  w.run_frame();
  EXPECT_EQ(w.current_screen(), 2);
  // the whole frame ran on the old screen before the change
  auto pos = [&](const std::string& s) {
    // An event that is not in the trace gives the trace's length, so a missing event on the left
    // of a comparison makes it fail.
    return std::find(g_trace.begin(), g_trace.end(), s) - g_trace.begin();
  };
  EXPECT_LT(pos("a1:gui"), pos("a1:screenend"));
  EXPECT_LT(pos("keep:screenend"), pos("a1:destroy"));
  EXPECT_LT(pos("a1:destroy"), pos("b1:create"));
  EXPECT_LT(pos("b1:create"), pos("keep:screenstart"));
  EXPECT_LT(pos("keep:screenstart"), pos("b1:screenstart"));
  EXPECT_EQ(only("keep:destroy").size(), 0u);
  // The survivors are keep and b1, with a1 gone.
  EXPECT_EQ(w.count<probe>(), 2u);
}

TEST_F(entity_runtime, async_messages_posted_from_threads_arrive_between_frames) {
  w.start(1);
  std::thread t([&] { w.post_async({{"id", "x"}}); });
  // Joining first makes certain that the message is queued before the checks, so the empty result
  // below shows that posting alone delivers nothing.
  t.join();
  EXPECT_TRUE(only(":async:x").empty());
  w.run_frame();
  EXPECT_EQ(only(":async:x"), std::vector<std::string>{"a1:async:x"});
  w.run_frame();
  EXPECT_EQ(only(":async:x").size(), 1u);
}

TEST_F(entity_runtime, entity_created_during_a_phase_joins_from_the_next_phase) {
  // Creates its child once, from inside the step phase while the world is going through its
  // entities; the flag stops a second child on later frames.
  class spawner : public entity {
   public:
    const char* type_name() const override { return "spawner"; }
    void on_step() override {
      if (!done) w().create<probe>(0, 0, 0, "child");
      done = true;
    }
    bool done = false;
  };
  w.start(1);
  w.create<spawner>(0, 0);
  g_trace.clear();
  w.run_frame();
  EXPECT_TRUE(only("child:step").empty());
  // The child misses the step phase that made it but takes part in the end-step phase of the same
  // frame.
  EXPECT_EQ(only("child:end").size(), 1u);
}


TEST_F(entity_runtime, a_closed_draw_gate_skips_drawing_but_not_steps_timers_or_screen_changes) {
  w.start(1);
  auto& p = w.create<probe>(0, 0, 0, "g");
  p.arm(0, 2);
  bool open = false;
  // The gate captures the flag by reference, so changing the flag later takes effect without
  // setting the gate again.
  w.set_draw_gate([&open] { return open; });
  g_trace.clear();
  const auto events = w.events();
  w.run_frame();
  w.run_frame();
  EXPECT_FALSE(w.last_frame_drawn());
  EXPECT_EQ(only(":step").size(), 4u);  // a1 and g, two frames
  EXPECT_EQ(only(":timer0").size(), 1u);
  EXPECT_TRUE(only(":draw").empty());
  // Frames count even when they are not drawn.
  EXPECT_EQ(w.frame(), 2u);
  EXPECT_GT(w.events(), events);  // the timer
  // A frame that ends in a screen change is drawn whatever the gate says.
  g_trace.clear();
  w.goto_screen(2);
  w.run_frame();
  EXPECT_TRUE(w.last_frame_drawn());
  EXPECT_FALSE(only(":draw").empty());
  // With no screen change pending, the next frame is drawn because the gate itself now allows it.
  open = true;
  w.run_frame();
  EXPECT_TRUE(w.last_frame_drawn());
}

TEST_F(entity_runtime, the_look_hash_follows_drawing_fields_of_visible_entities_only) {
  w.start(1);
  auto& p = w.create<probe>(0, 0, 0, "h");
  const auto base = w.look_hash();
  // Asking twice without a change gives the same value; a hash that moved by itself would make the
  // comparisons below meaningless.
  EXPECT_EQ(w.look_hash(), base);
  p.x = 0.5;
  EXPECT_NE(w.look_hash(), base);
  p.x = 0;
  p.image_alpha = 0.99;
  EXPECT_NE(w.look_hash(), base);
  p.image_alpha = 1;
  // Putting the fields back brings the old hash back, so it depends on the current values and not
  // on how they were reached.
  EXPECT_EQ(w.look_hash(), base);
  p.visible = false;
  const auto hidden = w.look_hash();
  EXPECT_NE(hidden, base);
  p.image_index = 3;
  // While the entity is hidden, a change to its image does not count, although hiding it did.
  EXPECT_EQ(w.look_hash(), hidden);
  const auto before_create = w.events();
  w.create<probe>(0, 0, 0, "i");
  EXPECT_NE(w.look_hash(), hidden);
  // Creating one entity raises the event counter by exactly one.
  EXPECT_EQ(w.events(), before_create + 1);
}

}  // namespace
}  // namespace px
