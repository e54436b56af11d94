#pragma once
// The per-instance state of a skeleton: bone transforms, slot colours and attachments, draw
// order and skin. Many poses may share one skeleton_data.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/skeleton/skeleton_data.hpp"

namespace px::skel {

struct bone_pose {
  // Local values (setup pose plus animation).
  float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1, shear_x = 0, shear_y = 0;
  // World transform in skeleton space (y up): world = (a·u + b·v + wx, c·u + d·v + wy).
  float a = 1, b = 0, c = 0, d = 1, wx = 0, wy = 0;
};

struct slot_pose {
  colour8 colour;
  int attachment_name = -1;  // interned name, -1 none
  int attachment = -1;       // resolved through the current skin, -1 none
  // Set by the game at run time: the animation no longer changes these.
  bool colour_pinned = false;
  bool attachment_pinned = false;
};

// Where a skeleton stands in the game: skeleton point (x, y) lands at screen point
// (x0 + sx·x, y0 − sy·y) (the game's y axis points down), turned by `angle` degrees
// counter-clockwise on screen about (x0, y0).
struct placement {
  float x = 0, y = 0, scale_x = 1, scale_y = 1, angle = 0;
};

// Maps skeleton points to screen points for one placement.
class screen_mapping {
 public:
  explicit screen_mapping(const placement& at);
  void map(float x, float y, float& sx, float& sy) const {
    const float dx = at_.scale_x * x, dy = -at_.scale_y * y;
    sx = at_.x + dx * cos_ + dy * sin_;
    sy = at_.y - dx * sin_ + dy * cos_;
  }

 private:
  placement at_;
  float cos_ = 1, sin_ = 0;
};

struct box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class skeleton_pose {
 public:
  explicit skeleton_pose(std::shared_ptr<const skeleton_data> data);

  const skeleton_data& data() const { return *data_; }
  const std::shared_ptr<const skeleton_data>& shared_data() const { return data_; }

  // Bones, slots and draw order back to the setup pose (pins are cleared).
  void set_to_setup_pose();
  void set_bones_to_setup_pose();
  void update_world_transforms();

  std::vector<bone_pose>& bones() { return bones_; }
  const std::vector<bone_pose>& bones() const { return bones_; }
  const std::vector<slot_pose>& slots() const { return slots_; }
  const std::vector<int>& draw_order() const { return draw_order_; }
  std::vector<int>& draw_order() { return draw_order_; }

  // Skins: false (and nothing changes) for an unknown name.
  bool set_skin(std::string_view name);
  const std::string& skin_name() const { return data_->skins[skin_].name; }
  int skin() const { return skin_; }

  // Slot names in ascending text order.
  std::vector<std::string> slot_names_sorted() const;

  // Run-time changes by the game; false for an unknown slot or attachment.
  bool set_slot_colour(std::string_view slot, colour8 colour);
  bool set_slot_colour(int slot, colour8 colour);
  std::optional<colour8> slot_colour(std::string_view slot) const;
  bool remove_attachment(std::string_view slot);
  bool set_attachment(std::string_view slot, std::string_view attachment);

  // Changes made by animations (ignored on pinned slots).
  void animate_slot_colour(int slot, colour8 colour);
  void animate_attachment(int slot, int name);

  // The attachment a slot shows now, or nullptr.
  const attachment_data* current_attachment(int slot) const;

  // World position (skeleton space) of every vertex of an attachment shown by `slot`:
  // 2 floats per vertex, region corners bottom-left, top-left, top-right, bottom-right.
  void world_vertices(int slot, const attachment_data& a, std::vector<float>& out) const;

  // The box around the bounding-box attachments shown now, in screen space.
  std::optional<box> collision_box(const placement& at) const;

 private:
  void resolve(int slot);

  std::shared_ptr<const skeleton_data> data_;
  std::vector<bone_pose> bones_;
  std::vector<slot_pose> slots_;
  std::vector<int> draw_order_;
  int skin_ = 0;
};

}  // namespace px::skel
