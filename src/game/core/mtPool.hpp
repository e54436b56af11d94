#pragma once
#include <array>

#include "runtime/entity/entity.hpp"
#include "runtime/platform/input.hpp"

namespace px {

class mtObj;

// The touch-input pool: at the start of every frame, before any other entity, it hands each
// new touch to the topmost receiver under it, delivers releases, and passes the device back
// key to the one entity on top that answers it.
class mtPool final : public entity {
 public:
  const char* type_name() const override { return "mtPool"; }
  void on_create() override;
  bool begin_step_first() const override { return true; }
  void on_begin_step() override;
  void on_timer(int n) override;
  void describe(nlohmann::json& out) const override;

  int mt_freeze = 0;
  handle obj{};  // the entity that is to receive a pending back key
  std::array<bool, max_touches> mt_left_pressed{};
  std::array<bool, max_touches> mt_left_released{};

 private:
  void back_key(input_state& in);
  void deliver_touches(const input_state& in);
};

// Among the entities answering the back key, the one drawn on top (smallest depth below
// 99999; the first found on equal depth); none when nobody answers.
handle back_key_target(const world& w);

}  // namespace px
