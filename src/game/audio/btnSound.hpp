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
};

}  // namespace px
