#pragma once
// The entity runtime: entities in instance order, screens with their creation code, the
// fixed frame order, pending screen changes and the asynchronous message queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/entity/async_queue.hpp"
#include "runtime/entity/entity.hpp"
#include "runtime/entity/random.hpp"

namespace px {

struct screen_def {
  int number = 0;
  std::string name;
  std::function<void(world&)> creation;
};

// What the world asks of the renderer; each hook may be empty (no renderer, unit tests).
struct frame_hooks {
  std::function<void()> begin_draw;                 // target the game image, clear it
  std::function<void(const entity&)> draw_sprite;   // default draw of an entity's sprite
  std::function<int(int sprite)> sprite_frames;     // frame count of a sprite (animation)
  std::function<double(int sprite)> sprite_speed;   // frames per game frame of a sprite
  std::function<void()> end_draw;                   // after draw end, before draw over screen
  std::function<void()> begin_gui;
  std::function<void()> compose;  // automatic presentation of the game image to the window
  std::function<void()> present;
};

// Whatever the game hangs on its world for its entities to reach (its services and state).
class world_context {
 public:
  virtual ~world_context() = default;
};

class world {
 public:
  world();
  ~world();
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  // Creates an entity; its create event runs before this returns.
  template <class T, class... Args>
  T& create(double x, double y, int depth = -1, Args&&... args) {
    static_assert(std::is_base_of_v<entity, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    adopt(std::move(owned), x, y, depth);
    ref.on_create();
    return ref;
  }

  // Runs the destroy event at once; the entity is skipped from then on.
  void destroy(entity& e);
  void destroy(handle h);

  entity* get(handle h) const;
  template <class T>
  T* get_as(handle h) const {
    return dynamic_cast<T*>(get(h));
  }
  bool exists(handle h) const { return get(h) != nullptr; }

  // Live entities in instance order.
  std::vector<entity*> entities() const;
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (auto& e : list_) {
      if (e->alive_) {
        if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* first() const {
    for (auto& e : list_) {
      if (e->alive_) {
        if (auto* t = dynamic_cast<T*>(e.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::size_t count() const {
    return all<T>().size();
  }

  // Runs (target, command) unless the target is gone.
  void run(callback cb);
  void run_command(handle target, int command);

  // Screens.
  void register_screen(int number, std::string name, std::function<void(world&)> creation);
  const screen_def* screen(int number) const;
  const screen_def* screen_named(const std::string& name) const;
  // Enters the first screen at once (creation code, then screen start).
  void start(int number);
  // Requests a change; it takes effect at the end of the current frame.
  void goto_screen(int number);
  int current_screen() const { return current_screen_; }
  std::string current_screen_name() const;
  std::optional<int> pending_screen() const { return pending_screen_; }

  // One frame in the fixed order.
  void run_frame();
  std::uint64_t frame() const { return frame_; }

  // Resting: asked after the frame's steps, before its drawing; false leaves the frame
  // undrawn and unpresented (the window keeps its picture). Unset, every frame is drawn.
  void set_draw_gate(std::function<bool()> gate) { draw_gate_ = std::move(gate); }
  bool last_frame_drawn() const { return last_drawn_; }
  // Counts what happened so far that may change the picture: entities made or ended, timers
  // fired, messages delivered, screens entered. Equal counts across a frame: none of these.
  std::uint64_t events() const { return events_; }
  // A hash of every live entity's own drawing fields (place, depth, picture, frame, scale,
  // angle, tint, alpha, visibility) in instance order.
  std::uint64_t look_hash() const;

  // Thread-safe: delivered to every entity at the start of the next frame.
  void post_async(nlohmann::json message) { async_.push(std::move(message)); }

  random_source& rng() { return rng_; }
  frame_hooks& hooks() { return hooks_; }

  // The game's own context, reachable from every entity.
  void set_context(world_context* context) { context_ = context; }
  world_context* context() const { return context_; }

  // Ends every entity (destroy events run); used at shutdown.
  void clear();

 private:
  void adopt(std::unique_ptr<entity> e, double x, double y, int depth);
  template <class F>
  void each_alive(F&& f);
  void sweep();
  void draw();
  void change_screen(int number);

  std::vector<std::unique_ptr<entity>> list_;
  std::unordered_map<std::uint64_t, entity*> by_id_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<int, screen_def> screens_;
  int current_screen_ = -1;
  std::optional<int> pending_screen_;
  std::uint64_t frame_ = 0;
  async_queue async_;
  random_source rng_;
  frame_hooks hooks_;
  std::function<bool()> draw_gate_;
  bool last_drawn_ = false;
  std::uint64_t events_ = 0;
  world_context* context_ = nullptr;
};

}  // namespace px
