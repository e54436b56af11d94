#pragma once
#include <cstdint>
#include <functional>

namespace px {

// A weak reference to an entity. Ids are never reused, so a handle to a destroyed entity
// stays "gone" for ever.
struct handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(handle a, handle b) = default;
};

inline constexpr handle no_handle{};

// An (entity, numbered command) pair run when an operation is done; a gone target does nothing.
struct callback {
  handle target;
  int command = -1;
  bool valid() const { return target && command >= 0; }
};

}  // namespace px

template <>
struct std::hash<px::handle> {
  std::size_t operator()(px::handle h) const noexcept { return std::hash<std::uint64_t>{}(h.id); }
};
