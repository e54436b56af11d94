#pragma once
// Base of every entity: position, depth, picture and the 12 frame timers, with the events as
// virtual functions. Derived types override only what they handle.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/entity/handle.hpp"

namespace px {

class world;

inline constexpr int timer_count = 12;
inline constexpr int no_sprite = -1;

class entity {
 public:
  entity() = default;
  entity(const entity&) = delete;
  entity& operator=(const entity&) = delete;
  virtual ~entity() = default;

  // The type's name, as the state dump lists it ("paint_scene", "mtPool").
  virtual const char* type_name() const = 0;

  // Events, in the order the frame runs them.
  virtual void on_create() {}
  virtual void on_async(const nlohmann::json& /*message*/) {}
  virtual void on_begin_step() {}
  virtual void on_timer(int /*n*/) {}
  virtual void on_step() {}
  virtual void on_animation_end() {}
  virtual void on_end_step() {}
  // Default draw: the entity's own sprite, through the world's sprite drawer.
  virtual void on_draw();
  virtual void on_draw_end() {}
  // Drawn over the game image in window space.
  virtual void on_draw_gui() {}
  virtual void on_screen_start() {}
  virtual void on_screen_end() {}
  virtual void on_command(int /*n*/) {}
  // The visible rectangle changed under the running screen (the window was resized); its
  // top-left corner moved by (dx, dy) layout units. Entities placed from its edges when they
  // were made lay themselves out again; the rest stay put.
  virtual void on_view_change(double /*dx*/, double /*dy*/) {}
  virtual void on_destroy() {}
  // Back key, delivered by the touch pool to the answering entity on top (track_back_key 1);
  // true when taken. Any entity may ask for it, touch receiver or not.
  virtual bool on_back_key() { return false; }
  int track_back_key = 0;

  // The entity's own fields for the state dump (numbers, texts, short lists).
  virtual void describe(nlohmann::json& /*out*/) const {}
  // Frames of the entity's animation when it shows its sprite its own way (its own skeleton
  // pose); 0 leaves it to the sprite.
  virtual int animation_frames() const { return 0; }
  // The touch pool runs its begin step before every other entity's.
  virtual bool begin_step_first() const { return false; }

  handle self() const { return handle_; }
  world& w() const { return *world_; }
  bool alive() const { return alive_; }
  std::uint64_t instance_order() const { return handle_.id; }

  // Runs one of the entity's numbered commands.
  void command(int n) { on_command(n); }

  // Timers: arm with n >= 1 frames; fires in the n-th timer phase after arming. -1 = off.
  std::array<int, timer_count> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  void arm(int n, int frames) { timer.at(static_cast<std::size_t>(n)) = frames; }

  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  int depth = -1;
  bool visible = true;
  bool persistent = false;

  int sprite_index = no_sprite;
  double image_index = 0;
  double image_speed = 1;
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;
  std::uint32_t image_blend = 0xFFFFFF;  // colour integer, red in the low byte
  double image_alpha = 1;

 private:
  friend class world;
  world* world_ = nullptr;
  handle handle_{};
  bool alive_ = true;
};

}  // namespace px
