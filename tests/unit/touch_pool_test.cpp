// The touch pool: which receiver a touch belongs to, the four touch events, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_context.hpp"
#include "game/core/mtObj.hpp"
#include "game/core/mtPool.hpp"
#include "gfx_fixture.hpp"

namespace px {
namespace {

// Feeds made-up touch and key events to a touch pool frame by frame and checks which receivers are
// called, and in what order. The fixture ties a context, a world holding one pool and an input
// state together; a test adds receivers, sends events through frame() and reads the calls back
// with take(). The receivers share one log of "name:event" strings, so its order is the call
// order. How events are grouped into frame() calls matters, since several events in one call
// belong to the same frame.
class receiver final : public mtObj {
 public:
  explicit receiver(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  const char* type_name() const override { return "receiver"; }
  void on_mt_press() override { log_->push_back(name_ + ":press"); }
  void on_mt_release() override { log_->push_back(name_ + ":release"); }
  void on_mt_global_press() override { log_->push_back(name_ + ":global_press"); }
  void on_mt_global_release() override { log_->push_back(name_ + ":global_release"); }
  bool on_back_key() override {
    log_->push_back(name_ + ":back");
    return true;
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Sees what reaches an ordinary entity after the pool has run.
class raw_reader final : public entity {
 public:
  const char* type_name() const override { return "raw_reader"; }
  // Both flags latch: once set they stay set, so a test can check them several frames after the
  // input.
  void on_step() override {
    const auto* in = &ctx(*this).input();
    saw_press = saw_press || in->touch(0).pressed;
    saw_back = saw_back || in->key_pressed(key::back);
  }
  bool saw_press = false, saw_back = false;
};

class touch_pool_test : public test::gfx_test {
 protected:
  void SetUp() override {
    gfx_test::SetUp();
    c.set_renderer(*gfx);
    c.set_input(input);
    c.set_world(w);
    pool = &w.create<mtPool>(0, 0);
    // 40 x 40 with a 4-pixel opaque ring around a transparent middle.
    std::vector<std::uint8_t> rgba(40 * 40 * 4, 0);
    // Only alpha is written. A touch at (100, 118) on a receiver at (100, 100) falls on sprite
    // pixel (20, 38), inside the opaque rows from 36 on; one at (100, 100) falls on pixel (20,
    // 20), in the hole.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (x < 4 || y < 4 || x >= 36 || y >= 36)
          rgba[static_cast<std::size_t>((y * 40 + x) * 4 + 3)] = 255;
      }
    }
    ring = gfx->sprite_from_rgba(rgba.data(), 40, 40, 20, 20);
  }
  receiver& add(const std::string& name, double x, double y, int depth) {
    auto& r = w.create<receiver>(x, y, depth, &log, name);
    r.sprite_index = ring;
    return r;
  }
  // Events must be queued before begin_frame() so that the world's run in the same call sees them.
  void frame(std::vector<input_event> events = {}) {
    for (const auto& e : events) input.push(e);
    input.begin_frame();
    w.run_frame();
  }
  static input_event down(int k, double x, double y) {
    return {input_event::kind::touch_down, k, x, y};
  }
  // Carries no position, so a release is judged by where the finger was last seen: the tests
  // expect a hit although x and y are 0 here.
  static input_event up(int k) { return {input_event::kind::touch_up, k, 0, 0}; }
  static input_event move(int k, double x, double y) {
    return {input_event::kind::touch_move, k, x, y};
  }
  static input_event back() {
    return {input_event::kind::key_down, static_cast<int>(key::back), 0, 0};
  }
  static input_event back_up() {
    return {input_event::kind::key_up, static_cast<int>(key::back), 0, 0};
  }
  // Empties the log as it returns it, so each expectation covers only the calls since the previous
  // take().
  std::vector<std::string> take() { return std::exchange(log, {}); }

  game_context c;
  world w;
  input_state input;
  mtPool* pool = nullptr;
  int ring = -1;
  std::vector<std::string> log;
};

using events = std::vector<std::string>;

// A smaller depth lies on top. The new touches of a frame compete together: finger 0 is over depth
// -5 and finger 1 over depth -10, so only "far" is pressed. Finger 2 later comes down alone, and
// "over" at -5 beats "under" at 0.
TEST_F(touch_pool_test, only_the_topmost_receiver_under_the_new_touches_is_pressed) {
  add("under", 100, 100, 0);
  add("over", 100, 100, -5);
  add("far", 400, 100, -10);
  // Two fingers in one frame: one on the overlapping pair, one on the topmost of all.
  frame({down(0, 100, 118), down(1, 400, 118)});
  EXPECT_EQ(take(), (events{"far:press"}));
  // The other finger is followed by nobody, for good.
  frame({up(0)});
  EXPECT_EQ(take(), events{});
  frame({up(1)});
  EXPECT_EQ(take(), (events{"far:release", "far:global_release"}));

  frame({down(2, 100, 118)});
  EXPECT_EQ(take(), (events{"over:press"}));
}

TEST_F(touch_pool_test, release_only_over_the_receiver_global_release_anywhere) {
  auto& b = add("btn", 100, 100, 0);
  frame({down(0, 100, 118)});
  EXPECT_EQ(b.mt_devId_p, 0);
  EXPECT_EQ(b.mt_over, 1);
  frame({move(0, 300, 300)});
  EXPECT_EQ(b.mt_over, 0);
  EXPECT_EQ(b.mt_mouse_x, 300);
  EXPECT_EQ(b.mt_mouse_xprev, 100);
  frame({up(0)});
  EXPECT_EQ(take(), (events{"btn:press", "btn:global_release"}));
  EXPECT_EQ(b.mt_devId_p, -1);

  // y 82 is sprite row 2, in the ring's top edge. The finger lifts without moving away, so the
  // local release is logged too, ahead of the global one.
  frame({down(3, 100, 82)});
  frame({up(3)});
  EXPECT_EQ(take(), (events{"btn:press", "btn:release", "btn:global_release"}));
}

TEST_F(touch_pool_test, exact_shape_or_bounding_box) {
  auto& below = add("below", 100, 100, 10);
  below.sprite_index =
      gfx->sprite_from_rgba(std::vector<std::uint8_t>(40 * 40 * 4, 255).data(), 40, 40, 20, 20);
  auto& ringed = add("ring", 100, 100, 0);
  // With the exact shape the touch falls through the hole to "below", although the ring is in
  // front at depth 0 against 10.
  ringed.mt_prec = 1;
  frame({down(0, 100, 100)});  // the ring's transparent middle
  frame({up(0)});
  EXPECT_EQ(take(), (events{"below:press", "below:release", "below:global_release"}));
  ringed.mt_prec = 0;  // the box around the opaque pixels includes the middle
  frame({down(0, 100, 100)});
  EXPECT_EQ(take(), (events{"ring:press"}));
}

TEST_F(touch_pool_test, disabled_receiver_is_skipped_even_for_its_own_touch) {
  auto& top = add("top", 100, 100, -1);
  add("low", 100, 100, 0);
  top.mt_enable = 0;
  frame({down(0, 100, 118)});
  EXPECT_EQ(take(), (events{"low:press"}));
  frame({up(0)});
  take();

  top.mt_enable = 1;
  frame({down(1, 100, 118)});
  // Disabled between press and release, the receiver gets neither release event, and its touch id
  // stays at 1 instead of going back to -1.
  top.mt_enable = 0;
  frame({up(1)});
  EXPECT_EQ(take(), (events{"top:press"}));
  EXPECT_EQ(top.mt_devId_p, 1);  // still following the touch that ended
}

TEST_F(touch_pool_test, global_receiver_hears_every_press_and_release) {
  // Placed far from the touch at (10, 20), so only the global flag can explain the calls.
  auto& g = add("watch", 900, 500, 0);
  g.mt_global = 1;
  frame({down(2, 10, 20)});
  EXPECT_EQ(g.mt_globalDevId, 2);
  frame({move(2, 30, 40)});
  EXPECT_EQ(g.mt_mouse_x, 30);
  EXPECT_EQ(g.mt_mouse_y, 40);
  frame({up(2)});
  EXPECT_EQ(take(), (events{"watch:global_press", "watch:global_release"}));
}

TEST_F(touch_pool_test, back_key_goes_to_the_smallest_depth_one_frame_later) {
  add("back_btn", 0, 0, 10).track_back_key = 1;
  add("dialog", 0, 0, 0).track_back_key = 1;
  add("close", 0, 0, -1).track_back_key = 1;
  add("twin", 0, 0, -1).track_back_key = 1;        // same depth, found later
  add("hidden", 0, 0, -50).track_back_key = 0;     // does not answer
  add("parked", 0, 0, 100000).track_back_key = 1;  // depths from 99999 are never chosen
  auto& reader = w.create<raw_reader>(0, 0);

  frame({back()});
  EXPECT_EQ(take(), events{});
  EXPECT_FALSE(reader.saw_back);  // consumed: nobody else sees it
  // A second press while the first waits is dropped.
  frame({back_up(), back()});
  EXPECT_EQ(take(), (events{"close:back"}));
  frame({back_up()});
  // One more empty frame shows that the dropped second press is not merely delivered late.
  frame();
  EXPECT_EQ(take(), events{});
}

TEST_F(touch_pool_test, back_key_with_nobody_answering_or_a_target_gone) {
  auto& d = add("dialog", 0, 0, 0);
  d.track_back_key = 1;
  frame({back()});
  // The press has already been taken for "dialog", but the target is destroyed before the frame
  // that would deliver it, so nothing is called.
  w.destroy(d);
  frame({back_up()});
  EXPECT_EQ(take(), events{});
  frame({back()});
  frame({back_up()});
  EXPECT_EQ(take(), events{});
}

TEST_F(touch_pool_test, freeze_stops_everything_and_the_raw_state_is_always_cleared) {
  add("btn", 100, 100, 0).track_back_key = 1;
  auto& reader = w.create<raw_reader>(0, 0);
  frame({down(0, 100, 118)});
  frame({up(0)});
  take();
  EXPECT_FALSE(reader.saw_press);

  pool->mt_freeze = 1;
  frame({down(0, 100, 118)});
  frame({up(0)});
  frame({back()});
  frame({back_up()});
  EXPECT_EQ(take(), events{});
  EXPECT_FALSE(reader.saw_press);
  EXPECT_TRUE(reader.saw_back);  // not consumed while frozen

  // The touch and back presses made during the freeze are not replayed: only the new touch is
  // logged.
  pool->mt_freeze = 0;
  frame({down(0, 100, 118)});
  EXPECT_EQ(take(), (events{"btn:press"}));
}

}  // namespace
}  // namespace px
