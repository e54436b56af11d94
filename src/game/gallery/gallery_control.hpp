#pragma once
// The gallery screen of the parents' area: every coloured picture as a thumbnail with the day
// it was last coloured, scrolled by finger, wheel or keys; a tap selects one. Its buttons save
// the selected picture or all of them into the pictures folder, print the selected one, or print
// its uncoloured line art as a colouring page. What happened is written under the buttons.
#include <string>
#include <vector>

#include "game/core/mtObj.hpp"
#include "game/gallery/gallery_source.hpp"

namespace px {

class print_job;

class gallery_control final : public mtObj {
 public:
  enum command_id { cmd_export = 1, cmd_export_all = 2, cmd_print = 3, cmd_blank_page = 4 };
  // The thumbnails' grid, in layout units.
  static constexpr double grid_left = 40, grid_top = 102, grid_bottom = 548;
  static constexpr double card_w = 300, card_h = 212, pitch_x = 306, pitch_y = 222;
  static constexpr int columns = 2;
  static constexpr double thumb_w = 272;  // of the card's width

  const char* type_name() const override { return "gallery_control"; }
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;
  void on_command(int n) override;
  void describe(nlohmann::json& out) const override;
  bool mt_hit(double px, double py) const override;
  void on_mt_press() override;
  void on_mt_global_release() override;

  std::vector<gallery_picture> pictures;
  int selected = -1;
  double scroll = 0;
  std::string message;
  bool message_is_error = false;

  double max_scroll() const;
  // The picture under a point of the grid, or -1.
  int picture_at(double px, double py) const;

 private:
  void make_thumbnail(std::size_t i);
  void show(const std::string& text, bool error);
  void keep_selected_visible();
  void print(bool blank);
  void update_buttons();
  void free_sprites();

  std::vector<int> thumbs_, dates_;
  std::size_t next_thumb_ = 0;
  int panel_ = -1, card_ = -1, ring_ = -1;
  int heading_ = -1, empty_text_ = -1, message_sprite_ = -1;
  bool dragging_ = false, tap_ = false;
  double press_y_ = 0, last_y_ = 0, fling_ = 0;
  std::vector<handle> buttons_;
  bool printing_ = false;
};

// The gallery screen's creation code.
void create_gallery(class world& w);

}  // namespace px
