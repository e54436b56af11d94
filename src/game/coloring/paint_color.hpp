#pragma once
// One colour button of the palette panel.
#include <cstdint>

#include "game/core/mtObj.hpp"

namespace px {

class paint_color final : public mtObj {
 public:
  const char* type_name() const override { return "paint_color"; }
  void on_draw() override {}
  void describe(nlohmann::json& out) const override {
    out["ind"] = ind;
    out["col"] = col;
    out["unlock"] = unlock;
    out["selected"] = selected;
    out["page"] = page;
  }

  int ind = 0;
  std::uint32_t col = 0;
  int unlock = 0;
  int selected = 0;
  int page = 0;
  double xx_start = 0;
  double unl_counter = 0;
};

}  // namespace px
