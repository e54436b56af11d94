#pragma once
// The next button: ten seconds after the picture comes alive it appears and leads on to the
// next story page, or to the next catalogue entry not yet completed.
#include <string>
#include <vector>

#include "game/ui/btn.hpp"

namespace px {

class paint_btn_next final : public btn {
 public:
  // Back to hidden (clear-last); the countdown's start (playback, a story page's end).
  enum command_id { cmd_reset = 1, cmd_start_countdown = 2 };
  static constexpr int countdown_frames = 10 * 60;

  const char* type_name() const override { return "paint_btn_next"; }
  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;

  // An unfound pixter still holds a colour: the count waits at its end. The scene says so.
  bool wait_for_pixter = false;
  int show = 0;
  int go_c = 0;  // countdown in frames; 0 = not counting
};

// The catalogue entry the next button opens from entry `from`: the first not completed from
// there to the end, else from the start, else (all completed) the one after, wrapping.
int next_catalogue_entry(const std::vector<std::string>& list, int from,
                         const std::vector<int>& completed);

}  // namespace px
