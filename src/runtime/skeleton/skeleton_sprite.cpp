/*
 * Draws skeletons through the renderer, either as a sprite with one instance or as a view with its
 * own instance over a sprite's data and pages. Both pass through draw_at_frame, which moves the
 * instance to the wanted frame and hands its pose to draw_pose. That sends triangles to
 * renderer_sink, which swaps page indices for sprite ids and applies tint and alpha. The sprite
 * owns the page textures, while a view only copies their ids, so the sprite must outlive the
 * view's drawing.
 */
#include "runtime/skeleton/skeleton_sprite.hpp"

#include <cmath>

namespace px::skel {
namespace {

// Multiplies two 0 to 255 channels with rounding: 255 leaves the other value exact, and 128 times
// 128 gives (16384 + 127) / 255 = 64.
std::uint8_t mul(int a, int b) { return std::uint8_t((a * b + 127) / 255); }

// Made for a single draw call: it keeps references to the renderer and page list, which must
// outlive it.
class renderer_sink : public triangle_sink {
 public:
  renderer_sink(gfx::renderer& r, const std::vector<int>& pages, std::uint32_t tint, float alpha,
                const skeleton_view::vertex_painter* paint = nullptr)
      : r_(r), pages_(pages), tint_(tint), alpha_(alpha), paint_(paint) {}

  void triangles(int page, std::span<const draw_vertex> vertices,
                 std::span<const std::uint16_t> indices) override {
    // A page without a texture becomes no_sprite instead of an out-of-range read.
    const int sprite = page >= 0 && page < int(pages_.size()) ? pages_[std::size_t(page)] : gfx::no_sprite;
    if (paint_ && *paint_) {
      // The incoming vertices are const, so the painter works on a copy. It runs after the tint,
      // so whatever it writes reaches the renderer unchanged.
      tinted_.assign(vertices.begin(), vertices.end());
      tint(tinted_);
      (*paint_)(tinted_);
      r_.draw_triangles(sprite, 0, tinted_, indices);
      return;
    }
    // Nothing would change, so the vertices go straight through without a copy.
    if (tint_ == 0xffffff && alpha_ == 1) {
      r_.draw_triangles(sprite, 0, vertices, indices);
      return;
    }
    tinted_.assign(vertices.begin(), vertices.end());
    tint(tinted_);
    r_.draw_triangles(sprite, 0, tinted_, indices);
  }

 private:
  void tint(std::vector<draw_vertex>& vertices) const {
    if (tint_ == 0xffffff && alpha_ == 1) return;
    for (auto& v : vertices) {
      v.colour = gfx::make_colour(mul(gfx::colour_red(v.colour), gfx::colour_red(tint_)),
                                  mul(gfx::colour_green(v.colour), gfx::colour_green(tint_)),
                                  mul(gfx::colour_blue(v.colour), gfx::colour_blue(tint_)));
      v.alpha *= alpha_;
    }
  }

  gfx::renderer& r_;
  const std::vector<int>& pages_;
  std::uint32_t tint_;
  float alpha_;
  const skeleton_view::vertex_painter* paint_;
  // A member so that its storage is reused from one batch to the next.
  std::vector<draw_vertex> tinted_;
};

}  // namespace

void draw_skeleton(gfx::renderer& r, const skeleton_pose& pose, const std::vector<int>& pages,
                   const placement& at, std::uint32_t tint, float alpha) {
  // Keeps its buffers between calls; one per thread, so threads do not share them.
  thread_local draw_scratch scratch;
  renderer_sink sink(r, pages, tint, alpha);
  draw_pose(pose, at, sink, scratch);
}

// Ids are stored in page order, because the sink looks them up by page index.
skeleton_sprite::skeleton_sprite(gfx::renderer& r, loaded_skeleton loaded)
    : renderer_(r), data_(loaded.data), instance_(loaded.data) {
  // The decoded pages are handed over, not copied: an atlas page is many megabytes.
  for (auto& page : loaded.pages) pages_.push_back(r.sprite_from_image(std::move(page), 1, 0, 0));
}

// The renderer is held by reference and must still exist here.
skeleton_sprite::~skeleton_sprite() {
  for (const int p : pages_) renderer_.sprite_delete(p);
}

int skeleton_sprite::width() const { return int(std::lround(data_->width)); }
int skeleton_sprite::height() const { return int(std::lround(data_->height)); }

namespace {
// Follows image_index only when it moves, so an owner driving the instance itself is not
// pulled back by a still image_index.
void draw_at_frame(gfx::renderer& r, const std::vector<int>& pages, skeleton_instance& inst,
                   draw_scratch& scratch, double& last_frame, double frame, double x, double y,
                   double xscale, double yscale, double angle, std::uint32_t colour,
                   double alpha, const skeleton_view::vertex_painter* paint = nullptr) {
  if (frame != last_frame) {
    last_frame = frame;
    // An instance that already stands at this frame is left alone, apart from rounding noise, so
    // its pose is not set again.
    if (std::fabs(frame - inst.frame()) > 1e-9) inst.set_frame(frame);
  }
  renderer_sink sink(r, pages, colour, float(alpha), paint);
  draw_pose(inst.pose(), {float(x), float(y), float(xscale), float(yscale), float(angle)}, sink,
            scratch);
}

int frames_of(const skeleton_instance& inst) {
  // A fraction of a frame counts as a whole one, so 30.5 gives 31, while the small margin keeps
  // 30.0000001 at 30. An empty animation gives 1.
  return std::max(1, int(std::ceil(inst.state().frame_count() - 1e-6)));
}
}  // namespace

int skeleton_sprite::frames() const { return frames_of(instance_); }

void skeleton_sprite::draw(gfx::renderer& r, double frame, double x, double y, double xscale,
                           double yscale, double angle, std::uint32_t colour, double alpha) {
  draw_at_frame(r, pages_, instance_, scratch_, last_frame_, frame, x, y, xscale, yscale, angle,
                colour, alpha);
}

bool skeleton_view::attach(const gfx::renderer& r, int sprite) {
  // Detaching first means a failed attach leaves the view empty, not showing the old skeleton.
  detach();
  auto* sk = skeleton_of(r, sprite);
  if (!sk) return false;
  sprite_ = sprite;
  pages_ = sk->pages();
  // A fresh instance over the shared data, so changes to this view's pose do not reach the
  // sprite's.
  instance_ = std::make_unique<skeleton_instance>(sk->data());
  last_frame_ = 0;
  return true;
}

void skeleton_view::detach() {
  sprite_ = -1;
  pages_.clear();
  instance_.reset();
}

// An empty view reports 1, the same minimum as a real animation.
int skeleton_view::frames() const { return instance_ ? frames_of(*instance_) : 1; }

void skeleton_view::draw(gfx::renderer& r, double frame, double x, double y, double xscale,
                         double yscale, double angle, std::uint32_t colour, double alpha,
                         const vertex_painter& paint) {
  if (!instance_) return;
  // The painter's address is never null here; the sink also tests whether the function itself is
  // empty.
  draw_at_frame(r, pages_, *instance_, scratch_, last_frame_, frame, x, y, xscale, yscale, angle,
                colour, alpha, &paint);
}

int load_skeleton_sprite(gfx::renderer& r, const std::filesystem::path& json_path,
                         load_error& error) {
  // Nothing is registered with the renderer unless the whole load succeeds, and `error` is written
  // only on failure.
  auto loaded = load_skeleton(json_path);
  if (!loaded) {
    error = loaded.error();
    return gfx::no_sprite;
  }
  return r.sprite_add_custom(std::make_unique<skeleton_sprite>(r, std::move(loaded.value())));
}

skeleton_sprite* skeleton_of(const gfx::renderer& r, int sprite) {
  // The cast gives nullptr both for no custom sprite and for a custom sprite of another type.
  return dynamic_cast<skeleton_sprite*>(r.sprite_custom(sprite));
}

}  // namespace px::skel
