/*
 * Keeps the changing state of one skeleton over shared, constant data. Local bone values are set
 * first, update_world_transforms turns them into world matrices, and world_vertices and
 * collision_box read those matrices. After changing a bone, call update_world_transforms before
 * asking for vertices, or they come from the old pose. Each slot keeps an attachment name and the
 * index it resolves to in the current skin, and these two must change together. Pins let the
 * game's choices win over the animation's.
 */
#include "runtime/skeleton/skeleton_pose.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace px::skel {
namespace {

constexpr double deg = std::numbers::pi / 180.0;

}  // namespace

// At angle 0 the defaults of cosine 1 and sine 0 already fit, so no trigonometry is done.
screen_mapping::screen_mapping(const placement& at) : at_(at) {
  if (at.angle != 0) {
    cos_ = float(std::cos(double(at.angle) * deg));
    sin_ = float(std::sin(double(at.angle) * deg));
  }
}

// The data must not be null. Both arrays get their sizes before the setup pose fills them, and the
// world matrices are computed last so that a new pose can be drawn at once.
skeleton_pose::skeleton_pose(std::shared_ptr<const skeleton_data> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  set_to_setup_pose();
  update_world_transforms();
}

// Touches local values only; the world matrices stay as they were until update_world_transforms
// runs.
void skeleton_pose::set_bones_to_setup_pose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const auto& b = data_->bones[i];
    auto& p = bones_[i];
    p.x = b.x;
    p.y = b.y;
    p.rotation = b.rotation;
    p.scale_x = b.scale_x;
    p.scale_y = b.scale_y;
    p.shear_x = b.shear_x;
    p.shear_y = b.shear_y;
  }
}

// The current skin is kept, so the setup names resolve through it and not through skin 0. World
// matrices are not refreshed here.
void skeleton_pose::set_to_setup_pose() {
  set_bones_to_setup_pose();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    auto& s = slots_[i];
    s.colour = data_->slots[i].colour;
    s.attachment_name = data_->slots[i].attachment_name;
    s.colour_pinned = s.attachment_pinned = false;
    resolve(int(i));
  }
  draw_order_.resize(slots_.size());
  for (std::size_t i = 0; i < draw_order_.size(); ++i) draw_order_[i] = int(i);
}

void skeleton_pose::update_world_transforms() {
  // Parents come before children in the bone list, so one pass suffices.
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    auto& p = bones_[i];
    // The two axes get their own angles, so unequal shears skew the bone. With rotation 90, no
    // shear and scale 1, the matrix is a 0, b -1, c 1, d 0, which turns (1, 0) into (0, 1).
    const double rx = (double(p.rotation) + double(p.shear_x)) * deg;
    const double ry = (double(p.rotation) + 90.0 + double(p.shear_y)) * deg;
    const float la = float(std::cos(rx)) * p.scale_x, lc = float(std::sin(rx)) * p.scale_x;
    const float lb = float(std::cos(ry)) * p.scale_y, ld = float(std::sin(ry)) * p.scale_y;
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      p.a = la, p.b = lb, p.c = lc, p.d = ld, p.wx = p.x, p.wy = p.y;
      continue;
    }
    // The parent already holds this pass's world matrix. If it sits at (10, 0) turned by 90
    // degrees, a child at local (5, 0) lands at (10, 5).
    const auto& q = bones_[std::size_t(parent)];
    p.wx = q.a * p.x + q.b * p.y + q.wx;
    p.wy = q.c * p.x + q.d * p.y + q.wy;
    p.a = q.a * la + q.b * lc;
    p.b = q.a * lb + q.b * ld;
    p.c = q.c * la + q.d * lc;
    p.d = q.c * lb + q.d * ld;
  }
}

// Refreshes the cached index, which depends on both the skin and the slot's attachment name; call
// it after either changes.
void skeleton_pose::resolve(int slot) {
  auto& s = slots_[std::size_t(slot)];
  s.attachment = data_->resolve_attachment(skin_, slot, s.attachment_name);
}

// Attachment names and pins stay as they are; only what the names resolve to is looked up again.
bool skeleton_pose::set_skin(std::string_view name) {
  const int skin = data_->find_skin(name);
  if (skin < 0) return false;
  skin_ = skin;
  for (std::size_t i = 0; i < slots_.size(); ++i) resolve(int(i));
  return true;
}

std::vector<std::string> skeleton_pose::slot_names_sorted() const {
  std::vector<std::string> names;
  names.reserve(data_->slots.size());
  for (const auto& s : data_->slots) names.push_back(s.name);
  std::sort(names.begin(), names.end());
  return names;
}

// Pins the colour, so animate_slot_colour leaves it alone until set_to_setup_pose clears the pin.
bool skeleton_pose::set_slot_colour(int slot, colour8 colour) {
  if (slot < 0 || slot >= int(slots_.size())) return false;
  slots_[std::size_t(slot)].colour = colour;
  slots_[std::size_t(slot)].colour_pinned = true;
  return true;
}

bool skeleton_pose::set_slot_colour(std::string_view slot, colour8 colour) {
  // An unknown name gives a negative index, which the range check in the other overload turns into
  // false.
  return set_slot_colour(data_->find_slot(slot), colour);
}

std::optional<colour8> skeleton_pose::slot_colour(std::string_view slot) const {
  const int i = data_->find_slot(slot);
  if (i < 0) return std::nullopt;
  return slots_[std::size_t(i)].colour;
}

bool skeleton_pose::remove_attachment(std::string_view slot) {
  const int i = data_->find_slot(slot);
  if (i < 0) return false;
  auto& s = slots_[std::size_t(i)];
  // Name and index are both cleared, and the pin stops animate_attachment from bringing a picture
  // back.
  s.attachment_name = -1;
  s.attachment = -1;
  s.attachment_pinned = true;
  return true;
}

bool skeleton_pose::set_attachment(std::string_view slot, std::string_view attachment) {
  const int i = data_->find_slot(slot);
  if (i < 0) return false;
  const int name = data_->find_attachment_name(attachment);
  // Only names that some skin offers for this slot.
  bool known = false;
  // Every skin is searched, not just the current one, so a name can be accepted that the current
  // skin lacks; it may then show after a later set_skin.
  for (const auto& skin : data_->skins)
    known = known || (name >= 0 && skin.by_slot[std::size_t(i)].count(name) > 0);
  if (!known) return false;
  auto& s = slots_[std::size_t(i)];
  s.attachment_name = name;
  // Unlike a colour set by the game, this choice is not pinned: the next animation change may
  // replace it.
  s.attachment_pinned = false;
  resolve(i);
  return true;
}

// The index is not checked here, so the caller must pass a valid slot.
void skeleton_pose::animate_slot_colour(int slot, colour8 colour) {
  auto& s = slots_[std::size_t(slot)];
  if (!s.colour_pinned) s.colour = colour;
}

void skeleton_pose::animate_attachment(int slot, int name) {
  auto& s = slots_[std::size_t(slot)];
  // An unchanged name would resolve to the same attachment, so the lookup is skipped.
  if (s.attachment_pinned || s.attachment_name == name) return;
  s.attachment_name = name;
  resolve(slot);
}

const attachment_data* skeleton_pose::current_attachment(int slot) const {
  if (slot < 0 || slot >= int(slots_.size())) return nullptr;
  const int a = slots_[std::size_t(slot)].attachment;
  // Points into the shared data, so it is valid only while that data lives.
  return a < 0 ? nullptr : &data_->attachments[std::size_t(a)];
}

// Replaces the contents of `out`, whose storage can be reused between calls. Regions and
// unweighted meshes follow the slot's own bone; weighted vertices use the bones they list.
void skeleton_pose::world_vertices(int slot, const attachment_data& a, std::vector<float>& out) const {
  const auto& bone = bones_[std::size_t(data_->slots[std::size_t(slot)].bone)];
  out.clear();
  if (a.type == attachment_type::region) {
    out.resize(8);
    for (int i = 0; i < 4; ++i) {
      const float u = a.corners[std::size_t(2 * i)], v = a.corners[std::size_t(2 * i + 1)];
      out[std::size_t(2 * i)] = bone.a * u + bone.b * v + bone.wx;
      out[std::size_t(2 * i + 1)] = bone.c * u + bone.d * v + bone.wy;
    }
    return;
  }
  const auto& vd = a.vertices;
  out.resize(std::size_t(vd.count) * 2);
  if (!vd.weighted) {
    for (int i = 0; i < vd.count; ++i) {
      const float u = vd.values[std::size_t(2 * i)], v = vd.values[std::size_t(2 * i + 1)];
      out[std::size_t(2 * i)] = bone.a * u + bone.b * v + bone.wx;
      out[std::size_t(2 * i + 1)] = bone.c * u + bone.d * v + bone.wy;
    }
    return;
  }
  // Two cursors walk packed lists: `bones` holds a count and then that many bone indices per
  // vertex, `values` holds x, y and weight per index. A vertex on bones 0 and 3 reads 2, 0, 3 and
  // six floats. Weights are used as stored: world x of 10 at 0.25 and 20 at 0.75 gives 17.5.
  std::size_t bi = 0, vi = 0;
  for (int i = 0; i < vd.count; ++i) {
    const int k = vd.bones[bi++];
    float x = 0, y = 0;
    for (int j = 0; j < k; ++j) {
      const auto& b = bones_[std::size_t(vd.bones[bi++])];
      const float u = vd.values[vi], v = vd.values[vi + 1], w = vd.values[vi + 2];
      vi += 3;
      x += (b.a * u + b.b * v + b.wx) * w;
      y += (b.c * u + b.d * v + b.wy) * w;
    }
    out[std::size_t(2 * i)] = x;
    out[std::size_t(2 * i + 1)] = y;
  }
}

std::optional<box> skeleton_pose::collision_box(const placement& at) const {
  std::optional<box> result;
  std::vector<float> v;
  const screen_mapping m(at);
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    const auto* a = current_attachment(int(s));
    if (!a || a->type != attachment_type::bounding_box) continue;
    world_vertices(int(s), *a, v);
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      float x, y;
      m.map(v[i], v[i + 1], x, y);
      // The first point starts the box; starting from a zero box would wrongly stretch it to the
      // screen origin. With no bounding box shown, the result stays empty.
      if (!result) {
        result = box{x, y, x, y};
        continue;
      }
      result->x0 = std::min(result->x0, x);
      result->x1 = std::max(result->x1, x);
      result->y0 = std::min(result->y0, y);
      result->y1 = std::max(result->y1, y);
    }
  }
  return result;
}

}  // namespace px::skel
