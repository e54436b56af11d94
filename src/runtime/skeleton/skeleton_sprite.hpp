#pragma once
// A skeleton as a sprite of the renderer: its atlas pages become textures, and drawing the
// sprite draws the pose with the current shader into the current target (the game image or
// a surface), slot tints as vertex colours.
//
// The sprite holds one instance (pose + animation state). An entity can drive it like any
// animated sprite: image_index is the animation frame, image_speed 1 runs and 0 stands still,
// and the world reports each end of the animation (each loop too); set image_index, not the
// instance's frame, in that mode. Or the owner drives instance() itself (step(), notices()
// for events) with image_speed 0, and draws the sprite or calls draw_skeleton().
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/gfx/renderer.hpp"
#include "runtime/skeleton/skeleton_draw.hpp"
#include "runtime/skeleton/skeleton_instance.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"

namespace px::skel {

// Draws a pose through the renderer. `pages` are the sprite ids of the atlas pages; tint and
// alpha multiply every vertex colour (white and 1 leave slot tints exact).
void draw_skeleton(gfx::renderer& r, const skeleton_pose& pose, const std::vector<int>& pages,
                   const placement& at, std::uint32_t tint = 0xffffff, float alpha = 1);

class skeleton_sprite : public gfx::custom_sprite {
 public:
  // Creates the page textures; the sprite deletes them when it goes.
  skeleton_sprite(gfx::renderer& r, loaded_skeleton loaded);
  ~skeleton_sprite() override;
  skeleton_sprite(const skeleton_sprite&) = delete;
  skeleton_sprite& operator=(const skeleton_sprite&) = delete;

  const std::shared_ptr<const skeleton_data>& data() const { return data_; }
  skeleton_instance& instance() { return instance_; }
  const skeleton_instance& instance() const { return instance_; }
  const std::vector<int>& pages() const { return pages_; }

  int width() const override;
  int height() const override;
  // Frames of the current animation (at least 1), so image_index wraps at its end.
  int frames() const override;
  // Poses at `frame` (when it differs from the instance's) and draws.
  void draw(gfx::renderer& r, double frame, double x, double y, double xscale, double yscale,
            double angle, std::uint32_t colour, double alpha) override;

 private:
  gfx::renderer& renderer_;
  std::shared_ptr<const skeleton_data> data_;
  std::vector<int> pages_;
  skeleton_instance instance_;
  draw_scratch scratch_;
  double last_frame_ = 0;
};

// One entity's own showing of a cached skeleton sprite: its own pose, skin, slot colours and
// animation over the sprite's shared data and pages, so many entities can show one skeleton
// (the menu strip, the gallery) without sharing a pose. Drives like the sprite itself.
class skeleton_view {
 public:
  // Shows the skeleton behind `sprite`; false (and empty) when the sprite is no skeleton.
  bool attach(const gfx::renderer& r, int sprite);
  void detach();
  bool empty() const { return !instance_; }
  int sprite() const { return sprite_; }
  skeleton_instance& instance() { return *instance_; }
  const skeleton_instance& instance() const { return *instance_; }
  // Frames of the current animation (at least 1).
  int frames() const;
  // Poses at `frame` (when it moved) and draws with the current shader and target. `paint`,
  // when given, sees each attachment's vertices before they are drawn (to fill in their
  // shader data).
  using vertex_painter = std::function<void(std::span<draw_vertex>)>;
  void draw(gfx::renderer& r, double frame, double x, double y, double xscale, double yscale,
            double angle, std::uint32_t colour, double alpha, const vertex_painter& paint = {});

 private:
  int sprite_ = -1;
  std::vector<int> pages_;
  std::unique_ptr<skeleton_instance> instance_;
  draw_scratch scratch_;
  double last_frame_ = 0;
};

// Loads "<name>.json" with its atlas and registers it as a custom sprite: the sprite id, or
// -1 with the error (file and reason) filled in.
int load_skeleton_sprite(gfx::renderer& r, const std::filesystem::path& json_path,
                         load_error& error);

// The skeleton behind a sprite id, or nullptr when the sprite is no skeleton.
skeleton_sprite* skeleton_of(const gfx::renderer& r, int sprite);

}  // namespace px::skel
