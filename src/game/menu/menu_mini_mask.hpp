#pragma once
// The strip of thumbnails: a touch band across the bottom of the view that the child drags
// or flings. It coasts with a friction of 2 units a frame and always comes to rest exactly
// on a slot: at the release it picks the whole-frame speed that lands there and makes up the
// last few units with one instant jump.
#include <array>
#include <optional>

#include "game/core/mtObj.hpp"

namespace px {

// The screen controller behind the strip: its hint waits while a finger is down.
class strip_owner {
 public:
  virtual ~strip_owner() = default;
  virtual void hint_cancel() = 0;
  virtual void hint_arm(int frames) = 0;
};

class menu_btn_next;

class menu_mini_mask final : public mtObj {
 public:
  static constexpr int slot = 250;
  static constexpr int centre_x = 512;
  // The arrows' actions: the entry before or after the centred one comes to the centre.
  enum command_id { cmd_bring_before = 1, cmd_bring_after = 2 };

  const char* type_name() const override { return "menu_mini_mask"; }
  void on_create() override;
  // Its place is the visible left edge.
  void on_view_change(double dx, double) override { x += dx; }
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_command(int n) override;
  void on_draw() override {}
  bool mt_hit(double px, double py) const override;
  void describe(nlohmann::json& out) const override;

  // Scrolls so that the slot under touch x comes to the centre; never opens an entry.
  void tap_at(double touch_x);
  // The release handling at touch x (a dialog ending a drag runs it too).
  void release_at(double touch_x);
  // Makes the centred entry the selected one; the preview wipes it in from `direction`.
  void reset_preview(int direction);
  // Puts every thumbnail at its start x less the offset.
  void place_thumbnails();
  // The slot nearest to an offset; halves go away from zero.
  static int nearest_slot(int offset);

  // The arrows beside the preview turn this strip: each gets its action and this handle.
  void take_arrows(const std::array<menu_btn_next*, 2>& arrows);
  // A finger holds it or it still glides: an arrow's press waits.
  bool moving() const { return md == 1 || scroll_spd != 0; }
  // Nothing lies beyond the centred entry that way (+1 before, -1 after): only where the
  // story strip ends.
  bool at_end(int mode) const {
    return !circular && ((mode < 0 && offset >= max_offset) || (mode > 0 && offset <= 0));
  }

  // The menu's strip is a circle; the story screen's stops at both ends.
  bool circular = true;
  int offset = 0;
  int max_offset = 0;
  int scroll_spd = 0;
  int md = 0;
  int select = 0;
  double start_pos = 0;
  std::optional<double> prev_x;
  int pr_offset = 0;
  handle owner;    // a strip_owner
  handle preview;  // the screen's menu_preview, which shows the centred entry

 private:
  void snap(int t0, int d0);
  void take_wheel();
  double wheel_left = 0;  // parts of a notch not yet turned (touchpads)
  void clamp_bounded();
};

}  // namespace px
