/*
 * Owns the entities and drives them through each frame: messages, begin step, timers, step,
 * animation, end step, drawing, then a requested screen change. Destroying an entity only marks it
 * dead and drops its id; sweep() frees the object later, between phases, so pointers held by a
 * running phase stay valid. New entities go to the end of the list, which keeps it in instance
 * order. The events_ counter rises along the way, so a caller can tell whether anything happened.
 */
#include "runtime/entity/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/entity/log.hpp"

namespace px {

void entity::on_draw() {
  if (sprite_index != no_sprite && visible && world_ && world_->hooks().draw_sprite) {
    world_->hooks().draw_sprite(*this);
  }
}

world::world() = default;

world::~world() { clear(); }

void world::adopt(std::unique_ptr<entity> e, double x, double y, int depth) {
  e->world_ = this;
  // Ids start at 1 and only rise, so a default handle (id 0) never resolves.
  e->handle_ = handle{next_id_++};
  e->x = e->xstart = x;
  e->y = e->ystart = y;
  e->depth = depth;
  by_id_[e->handle_.id] = e.get();
  list_.push_back(std::move(e));
  ++events_;
}

void world::destroy(entity& e) {
  if (!e.alive_) return;
  // Marked dead and unregistered before the event runs: a nested destroy() of the same entity
  // returns at once, and its handle already resolves to null inside on_destroy().
  e.alive_ = false;
  ++events_;
  by_id_.erase(e.handle_.id);
  e.on_destroy();
}

void world::destroy(handle h) {
  if (auto* e = get(h)) destroy(*e);
}

entity* world::get(handle h) const {
  auto it = by_id_.find(h.id);
  return it == by_id_.end() ? nullptr : it->second;
}

std::vector<entity*> world::entities() const {
  std::vector<entity*> out;
  out.reserve(list_.size());
  for (auto& e : list_) {
    if (e->alive_) out.push_back(e.get());
  }
  return out;
}

void world::run(callback cb) {
  if (cb.valid()) run_command(cb.target, cb.command);
}

void world::run_command(handle target, int command) {
  if (auto* e = get(target)) e->command(command);
}

void world::register_screen(int number, std::string name, std::function<void(world&)> creation) {
  screens_[number] = screen_def{number, std::move(name), std::move(creation)};
}

const screen_def* world::screen(int number) const {
  auto it = screens_.find(number);
  return it == screens_.end() ? nullptr : &it->second;
}

const screen_def* world::screen_named(const std::string& name) const {
  // The map has no fixed order, so names should be unique for this lookup to be predictable.
  for (auto& [n, s] : screens_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::string world::current_screen_name() const {
  const auto* s = screen(current_screen_);
  return s ? s->name : std::string{};
}

void world::start(int number) { change_screen(number); }

void world::goto_screen(int number) {
  if (!screen(number)) {
    log_line("goto_screen: unknown screen " + std::to_string(number));
    return;
  }
  // Only recorded, because change_screen() sweeps the list and must not run inside a phase. A
  // second request in the same frame replaces the first.
  pending_screen_ = number;
}

// Entities created during a phase join from the next phase on, so that every phase sees a
// fixed set in instance order.
template <class F>
void world::each_alive(F&& f) {
  // The count is fixed up front, and indexing survives the list reallocating as it grows. Nothing
  // called from f may sweep, or n would run past the end.
  const std::size_t n = list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    entity* e = list_[i].get();
    if (e->alive_) f(*e);
  }
}

void world::sweep() {
  std::erase_if(list_, [](const std::unique_ptr<entity>& e) { return !e->alive_; });
}

void world::run_frame() {
  ++frame_;

  // The queue is emptied in one go, so a message posted during delivery waits for the next frame.
  for (auto& message : async_.take_all()) {
    ++events_;
    each_alive([&](entity& e) { e.on_async(message); });
  }
  sweep();

  each_alive([](entity& e) {
    if (e.begin_step_first()) e.on_begin_step();
  });
  each_alive([](entity& e) {
    if (!e.begin_step_first()) e.on_begin_step();
  });
  sweep();

  each_alive([this](entity& e) {
    for (int n = 0; n < timer_count && e.alive_; ++n) {
      auto& t = e.timer[static_cast<std::size_t>(n)];
      // A timer armed with 3 counts 2, 1, 0 and fires in the third phase. It is set to -1 before
      // the event, so the handler can arm it again.
      if (t > 0 && --t == 0) {
        t = -1;
        ++events_;
        e.on_timer(n);
      }
    }
  });
  sweep();

  each_alive([](entity& e) { e.on_step(); });
  sweep();

  // Sprite animation: the frame index wraps and each wrap is an animation end.
  each_alive([this](entity& e) {
    if (e.sprite_index == no_sprite || !hooks_.sprite_frames) return;
    const int own = e.animation_frames();
    const int frames = own > 0 ? own : hooks_.sprite_frames(e.sprite_index);
    if (frames <= 0) return;
    const double speed = hooks_.sprite_speed ? hooks_.sprite_speed(e.sprite_index) : 1.0;
    e.image_index += e.image_speed * speed;
    const double n = static_cast<double>(frames);
    if (e.image_index >= n) {
      // With 4 frames, 4.5 wraps to 0.5 and, playing backwards, -0.5 wraps to 3.5. A step that
      // passes several loops still gives one animation end.
      e.image_index = std::fmod(e.image_index, n);
      e.on_animation_end();
    } else if (e.image_index < 0) {
      e.image_index = std::fmod(e.image_index, n) + n;
      e.on_animation_end();
    }
  });
  sweep();

  each_alive([](entity& e) { e.on_end_step(); });
  sweep();

  // With a screen change pending the gate is not asked, and the old screen's last frame is drawn.
  last_drawn_ = !draw_gate_ || pending_screen_ || draw_gate_();
  if (last_drawn_) draw();

  if (pending_screen_) {
    int target = *pending_screen_;
    // Reset before the change, so that a goto_screen() made by the creation code or a screen event
    // is kept for the next frame.
    pending_screen_.reset();
    change_screen(target);
  }
}

void world::draw() {
  if (hooks_.begin_draw) hooks_.begin_draw();
  {
    // Larger depth first; equal depth in instance order.
    std::vector<entity*> order = entities();
    std::stable_sort(order.begin(), order.end(),
                     [](const entity* a, const entity* b) { return a->depth > b->depth; });
    // The three passes share this snapshot of raw pointers, which holds because the sweep comes
    // after them. The alive check is repeated since a draw event may destroy entities later in the
    // order.
    for (entity* e : order) {
      if (e->alive_ && e->visible) e->on_draw();
    }
    for (entity* e : order) {
      if (e->alive_ && e->visible) e->on_draw_end();
    }
    if (hooks_.end_draw) hooks_.end_draw();
    if (hooks_.begin_gui) hooks_.begin_gui();
    for (entity* e : order) {
      if (e->alive_ && e->visible) e->on_draw_gui();
    }
  }
  sweep();
  if (hooks_.compose) hooks_.compose();
  if (hooks_.present) hooks_.present();
}

std::uint64_t world::look_hash() const {
  // FNV-1a over whole words; doubles bit for bit, so any change counts.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto bits = [](double d) {
    std::uint64_t v = 0;
    std::memcpy(&v, &d, sizeof v);
    return v;
  };
  for (const auto& e : list_) {
    if (!e->alive_) continue;
    const entity& v = *e;
    mix(v.handle_.id);
    // Mixed in before the skip below, so that hiding or showing an entity changes the hash.
    mix(v.visible ? 1 : 0);
    // A hidden entity's frames may run on unseen.
    if (!v.visible) continue;
    for (double d : {v.x, v.y, v.image_index, v.image_xscale, v.image_yscale, v.image_angle,
                     v.image_alpha})
      mix(bits(d));
    mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v.depth)));
    mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v.sprite_index)));
    mix(v.image_blend);
  }
  return h;
}

void world::change_screen(int number) {
  const screen_def* def = screen(number);
  if (!def) {
    log_line("screen change: unknown screen " + std::to_string(number));
    return;
  }
  ++events_;
  // No screen has been entered while this is -1, so entities made before start() survive and get
  // the first screen start too.
  if (current_screen_ >= 0) {
    each_alive([](entity& e) { e.on_screen_end(); });
    each_alive([this](entity& e) {
      if (!e.persistent) destroy(e);
    });
    sweep();
  }
  // Set before the creation code, which therefore sees the new screen as the current one.
  current_screen_ = number;
  if (def->creation) def->creation(*this);
  each_alive([](entity& e) { e.on_screen_start(); });
  sweep();
}

void world::clear() {
  // Destroy events may create entities; index so the list may grow under us.
  for (std::size_t i = 0; i < list_.size(); ++i) destroy(*list_[i]);
  // Objects are freed only after every destroy event has run, so the handlers can still use each
  // other.
  list_.clear();
  by_id_.clear();
}

}  // namespace px
