#pragma once
// An entity that lives for the whole run, one of its kind: start-up makes it through its
// subsystem's add_run_long, and the others reach it by the handle kept here, never by a
// search of the world.
#include "game/core/game_context.hpp"
#include "runtime/entity/world.hpp"

namespace px {

template <class T>
struct run_long_link {
  handle made;
};

// The one T, or none before start-up made it (or after it was destroyed).
template <class T>
T* run_long_entity(world& w) {
  return w.get_as<T>(ctx(w).keep<run_long_link<T>>().made);
}

// Makes the one T unless it is there.
template <class T>
T& make_run_long_entity(world& w, double x, double y, int depth) {
  auto& link = ctx(w).keep<run_long_link<T>>();
  if (auto* there = w.get_as<T>(link.made)) return *there;
  T& made = w.create<T>(x, y, depth);
  link.made = made.self();
  return made;
}

}  // namespace px
