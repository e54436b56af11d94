#pragma once
// The sound switch of the parents' area, coupled with the music switch (btnMusic.hpp).
#include "game/ui/btn.hpp"

namespace px {

class btnSound final : public btn {
 public:
  const char* type_name() const override { return "btnSound"; }
  void on_create() override;
  void on_action() override;
  void on_draw() override;

  // The music switch beside it, whose last choice sound-on brings back; handed over by the
  // screen that makes both. Without it the music setting stands.
  handle music{};
};

}  // namespace px
