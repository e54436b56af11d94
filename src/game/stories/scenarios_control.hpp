#pragma once
// The page screen of a story: the colouring screen set up for page scenarios_n, and the stage
// of the story's playback, where each page's end turns to the next page on the same screen.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_scene;

class scenarios_control final : public entity {
 public:
  enum command_id { cmd_next_page = 1 };

  const char* type_name() const override { return "scenarios_control"; }
  void on_create() override;
  void on_command(int n) override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  handle scene{}, frame{}, progress{}, play_stop{}, next{};

 private:
  paint_scene& make_scene();
  void wire(paint_scene& s);
  void next_page();
};

}  // namespace px
