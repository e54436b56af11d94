#pragma once
// The parents' area: its frames and heading, the sound, music, language and other-games
// controls on the left, the two legal links on the right.
#include "runtime/entity/entity.hpp"

namespace px {

class parent_control final : public entity {
 public:
  const char* type_name() const override { return "parent_control"; }
  void on_create() override;
  void on_draw() override;

 private:
  int ramka_ = -1, frame_ = -1;
};

// The parents' screen's creation code.
void create_parental(class world& w);

}  // namespace px
