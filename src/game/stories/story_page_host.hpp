#pragma once
// A story page as the host of its colourable picture: the page counts towards the story, and a
// story playing through turns the page when the page's animation ends.
#include "game/coloring/paint_host.hpp"
#include "runtime/entity/handle.hpp"

namespace px {

class story_page_host final : public paint_host {
 public:
  // control: the page screen's scenarios_control, which turns the page.
  explicit story_page_host(handle control) : control_(control) {}

  paint_setup setup(const game_context& c) const override;
  void record_progress(paint_scene& s) override;
  void first_voice(paint_scene& s) override;
  bool plays_through(const game_context& c) const override;
  // The next button turns to the story's next page; from the last page on as in the catalogue.
  void next(paint_scene& s) override;
  std::string start_sound(const game_context& c) const override;
  void animation_end(paint_scene& s) override;

 private:
  handle control_;
};

}  // namespace px
